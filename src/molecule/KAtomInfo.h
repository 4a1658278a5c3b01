#pragma once

#include <cstdint>

// One atom as a reader stores it: six 32-bit words.
//
// `element` packs the upper-case element symbol: a one-letter symbol is its
// character code, a two-letter symbol is (first << 8) | second, and 0 means
// no element is known. `serial` is the atom's number in the file, or its
// 1-based position when the format has no numbers.
struct KAtomInfo {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
    int32_t element = 0;
    int32_t serial = 0;
};

static_assert(sizeof(KAtomInfo) == 24);
