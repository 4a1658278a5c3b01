#pragma once

#include <compare>
#include <cstdint>

// One character of a KStr: a code together with the id of the character set
// that gives the code its meaning. The same code means different things in
// different sets, so two characters are ordered by set id first and by code
// second.
struct KChar {
    // The default set: one byte per character, ASCII and Latin-1.
    static constexpr uint8_t kDefaultSet = 0x20;

    uint32_t code = 0;
    uint8_t set = kDefaultSet;

    constexpr KChar() = default;
    constexpr KChar(uint32_t charCode, uint8_t setId = kDefaultSet) : code(charCode), set(setId) {}

    friend constexpr bool operator==(const KChar& a, const KChar& b) {
        return a.set == b.set && a.code == b.code;
    }
    friend constexpr std::strong_ordering operator<=>(const KChar& a, const KChar& b) {
        if (a.set != b.set)
            return a.set <=> b.set;
        return a.code <=> b.code;
    }
};
