#pragma once

#include <array>
#include <cstdint>
#include <span>

// One colour-table entry as pixel surfaces and image files store it.
struct KRgbQuad {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;
    friend constexpr bool operator==(const KRgbQuad&, const KRgbQuad&) = default;
};

// The colour table a new palette surface starts with: 2 entries (black,
// white), 16 (the classic 16-colour display palette) or 256 (those 16
// colours, then grey levels). Other sizes give an empty span.
std::span<const KRgbQuad> DefaultColourTable(int entries);

// A 0x00BBGGRR colour word from a table entry.
constexpr uint32_t ColourOf(KRgbQuad entry) {
    return uint32_t(entry.red) | uint32_t(entry.green) << 8 | uint32_t(entry.blue) << 16;
}
