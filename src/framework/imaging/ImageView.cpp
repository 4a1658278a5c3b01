/*
 * Implements the ImageView stride arithmetic, the validity test that encodePicture runs before any
 * writer, bottom-up row lookup, packed index extraction, and palette lookup that gives black past
 * the end.
 */
#include "framework/imaging/ImageView.h"

#include <limits>

namespace quill::imaging {

namespace {

constexpr bool isSupportedDepth(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 24;
}

} // namespace

int64_t ImageView::StrideFor(int width, int bitsPerPixel) {
    if (width <= 0 || !isSupportedDepth(bitsPerPixel))
        return -1;
    // Bits are rounded up to whole 32-bit words, then counted in bytes: width 5 at 4 bits is 20
    // bits, one word, 4 bytes; width 10 at 24 bits is 240 bits, 8 words, 32 bytes.
    return 4 * ((int64_t(width) * bitsPerPixel + 31) / 32);
}

bool ImageView::IsValid() const {
    if (height <= 0)
        return false;
    const int64_t stride = StrideFor(width, bitsPerPixel);
    if (stride < 0 || stride > std::numeric_limits<int>::max())
        return false;
    if (uint64_t(stride) * uint64_t(height) > pixels.size())
        return false;
    return palette.size() <= size_t(PaletteSize());
}

const uint8_t* ImageView::RowFromTop(int y) const {
    return pixels.data() + size_t(height - 1 - y) * size_t(Stride());
}

uint8_t ImageView::IndexAt(const uint8_t* row, int x) const {
    switch (bitsPerPixel) {
    case 8:
        return row[x];
    case 4:
        return (x % 2 == 0) ? uint8_t(row[x / 2] >> 4) : uint8_t(row[x / 2] & 0x0F);
    case 1:
        return uint8_t(row[x / 8] >> (7 - x % 8) & 1);
    default:
        return 0;
    }
}

PaletteEntry ImageView::Colour(int index) const {
    if (index < 0 || size_t(index) >= palette.size())
        return {};
    return palette[size_t(index)];
}

} // namespace quill::imaging
