/*
 * Builds slices over raw bytes and turns a slice into a segment that KStr can join, checking first
 * that the slice's bytes are still there.
 */
#include "base/KSlice.h"

#include "base/KStr.h"

KSlice KSlice::OfBytes(const uint8_t* bytes, int length, int count, uint8_t openingSet,
                       uint8_t closingSet) {
    KSlice slice;
    slice.raw = bytes;
    slice.length = bytes && length > 0 ? length : 0;
    // A null pointer or a non-positive length makes an empty slice, and its count is forced to 0
    // whatever was passed.
    slice.count = slice.length > 0 ? count : 0;
    slice.openingSet = openingSet;
    slice.closingSet = closingSet;
    return slice;
}

const uint8_t* KSlice::Bytes() const {
    if (length <= 0)
        return nullptr;
    if (!string)
        return raw;
    // A slice made before its string changed may no longer fit in it.
    if (!string->Data() || offset < 0 || offset + length > string->Length())
        return nullptr;
    return string->Data() + offset;
}

KStrSegment KSlice::Segment() const {
    KStrSegment segment;
    segment.bytes = Bytes();
    // An empty or stale slice gives a default-built segment with no bytes.
    if (!segment.bytes)
        return segment;
    segment.firstSet = openingSet;
    segment.closingSet = closingSet;
    segment.length = length;
    segment.count = count;
    return segment;
}
