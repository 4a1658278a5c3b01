#pragma once

#include "base/KStrSegment.h"

#include <cstdint>

class KStr;

// A run of whole characters of a string, described without copying: where its
// bytes start, how many bytes and characters it has, and the sets in effect at
// its first and after its last byte. Appending a slice to a KStr joins it as a
// segment. A slice refers to its string (or raw bytes) and is only good while
// that string is unchanged.
struct KSlice {
    // The string the slice is part of; null for a slice of raw bytes.
    const KStr* string = nullptr;
    // The bytes of a raw slice (string == null).
    const uint8_t* raw = nullptr;
    // Byte offset of the first byte in the string; -1 for a raw slice.
    int32_t offset = -1;
    int32_t count = 0;
    int32_t length = 0;
    uint8_t openingSet = 0x20;
    uint8_t closingSet = 0x20;

    // A slice of encoded bytes that are not (or not known to be) a KStr.
    static KSlice OfBytes(const uint8_t* bytes, int length, int count, uint8_t openingSet = 0x20,
                          uint8_t closingSet = 0x20);

    [[nodiscard]] bool IsEmpty() const { return length <= 0; }
    // The first byte, or null for an empty slice.
    [[nodiscard]] const uint8_t* Bytes() const;
    [[nodiscard]] KStrSegment Segment() const;
};
