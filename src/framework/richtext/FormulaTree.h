#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The structure of one formula group, read from its bytes.
//
// Inside a group, bytes of the formula set (0xFE) are structure and signs;
// text of any other set (reached by escapes) is set as it is:
//
//   0x0F ... 0x0E   a nested group
//   ^ item          the item raised as a superscript of what stands before
//   _ item          the item lowered as a subscript
//   / item          a fraction: what stands before over the item
//   .               the product dot
//   other bytes     a sign of the symbol font ("a" is alpha, "+" plus, ...)
//
// An item is a group, a sign, the product dot or one character of text.
// Groups nest at most kMaxDepth deep (deeper ones are left out), and so do
// scripts and fractions built on each other, so that no input can make the
// typesetter recurse without bound.
struct FormulaNode {
    enum class Kind : uint8_t {
        Row,      // children side by side
        Text,     // bytes of another set, drawn as rich text
        Sign,     // one byte drawn with the symbol font
        Product,  // the product dot
        Fraction, // children: numerator, denominator
        Scripts,  // children: base, superscript, subscript (each a Row, maybe empty)
    };

    Kind kind = Kind::Row;
    // Text: the bytes and the set they start in; Sign: its one byte.
    std::span<const uint8_t> bytes;
    uint8_t set = 0;
    std::vector<FormulaNode> children;
    // How many levels of nodes this one holds (1 for a leaf).
    int depth = 1;
};

inline constexpr int kMaxFormulaDepth = 8;

// Reads the bytes of one group (without its opener and closer, starting in
// the formula set) into a row. Any bytes are safe.
[[nodiscard]] FormulaNode ReadFormula(std::span<const uint8_t> group);
