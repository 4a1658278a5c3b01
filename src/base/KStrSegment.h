#pragma once

#include <cstdint>

// A piece of encoded text as it is joined to a string: the bytes of a string
// without its opening and closing escape sequences, the set in effect at the
// first byte and the set in effect after the last.
//
// A closing set of 0 marks code-page text instead: firstSet then carries the
// code-page class (0, 256, 512..515) and the bytes are imported through it.
struct KStrSegment {
    int32_t firstSet = 0x20;
    uint8_t closingSet = 0x20;
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    int32_t count = 0;
};
