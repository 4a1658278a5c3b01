#pragma once

#include "base/KAppendMode.h"
#include "base/KChar.h"
#include "base/KTrimSide.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

class KStr;

// What the number item's value is (the values are those the format code uses).
enum class KNumberType : int32_t {
    Signed32 = 0,
    Unsigned32 = 1,
    Signed64 = 2,
    String = 10,     // the value is a KStr, padded by the format ("%s")
    NumberText = 11, // the value is a KStr holding decimal text ("%f")
};

// Bits that select the parts of a path. On this system the folder separator
// is "/" and the drive part is always empty.
struct KPathPart {
    static constexpr int Drive = 1;
    static constexpr int Folder = 2;
    static constexpr int Name = 4;
    static constexpr int Extension = 8;
    static constexpr int All = 15;
};

// A deferred piece of text: a function and its arguments. Assigning or
// appending an item to a KStr calls the function with the target and the
// mode. Items are made by the functions below and used at once, typically
// `text += KFormatItem::Number(n, "%05d")`: an item refers to the strings it
// was given, so it must not outlive them.
//
// The record is open: another module makes its own items by filling in a
// function and the argument words. The program-path item (a path of the
// program's path table, by selector) is made that way by the module that owns
// that table: AppPathItem in base/KAppPaths.h.
struct KFormatItem {
    using Function = void (*)(KStr& target, const KFormatItem& item, KAppendMode mode);

    Function function = nullptr;
    std::array<uint64_t, 7> words{};

    // Typed access to the argument words.
    void SetInt(int slot, int64_t value) { words[size_t(slot)] = uint64_t(value); }
    [[nodiscard]] int64_t Int(int slot) const { return int64_t(words[size_t(slot)]); }
    void SetReal(int slot, double value) { words[size_t(slot)] = std::bit_cast<uint64_t>(value); }
    [[nodiscard]] double Real(int slot) const { return std::bit_cast<double>(words[size_t(slot)]); }
    void SetText(int slot, const KStr* text) { words[size_t(slot)] = reinterpret_cast<uintptr_t>(text); }
    [[nodiscard]] const KStr* Text(int slot) const {
        return reinterpret_cast<const KStr*>(uintptr_t(words[size_t(slot)]));
    }

    // Digits of value in base 2..36, most significant first, letters from
    // `letter` ('a' or 'A'); "0" for zero; nothing for another base.
    static KFormatItem Unsigned(uint64_t value, int base = 10, char letter = 'a');
    // The same with a leading "-" for negative values.
    static KFormatItem Signed(int64_t value, int base = 10, char letter = 'a');
    // `count` copies of one character.
    static KFormatItem Repeat(KChar ch, int count);
    // A number laid out by a format such as "%05d", "%+,d", "%<6d" or "%x";
    // without a format, plain decimal.
    static KFormatItem Number(int64_t value, KNumberType type = KNumberType::Signed32);
    static KFormatItem Number(int64_t value, const KStr& format,
                              KNumberType type = KNumberType::Signed32);
    // A string padded by "%s" (KNumberType::String) or decimal text laid out
    // by "%f" (KNumberType::NumberText).
    static KFormatItem Number(const KStr& text, const KStr& format, KNumberType type);
    // A floating-point value with up to 15 significant digits, then laid out
    // as number text ("%f", "%.2f", "%,.3f").
    static KFormatItem Float(double value);
    static KFormatItem Float(double value, const KStr& format);
    // Parts of a path: a sum of KPathPart bits.
    static KFormatItem PathPart(const KStr& path, int parts);
    // Parts of the program's own file name (/proc/self/exe); with the folder
    // bits alone (Drive | Folder) a trailing "/" is ensured.
    static KFormatItem ModulePathPart(int parts);
    // The source in capitals.
    static KFormatItem UpperCopy(const KStr& source);
    // The source without the character at the chosen ends.
    static KFormatItem TrimmedCopy(const KStr& source, KChar ch, KTrimSide sides);
    // A point by the format "(%x,%y)" or another one; a size by "(%w,%h)".
    static KFormatItem Point(int x, int y);
    static KFormatItem Point(int x, int y, const KStr& format);
    static KFormatItem Size(int width, int height);
    static KFormatItem Size(int width, int height, const KStr& format);
};
