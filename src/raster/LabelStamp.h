#pragma once

#include "raster/LabelTextPainter.h"

#include <array>
#include <cstdint>

namespace quill {

// A label image with its ink also kept as bits, row by row: column i of a
// row is bit i % 64 of the row's word i / 64. Labels drawn in depth order
// test whole rows of ink against the pixels already settled instead of one
// dot at a time.
struct LabelStamp {
    static constexpr int kWordsPerRow = (kLabelSurfaceWidth + 63) / 64;

    LabelStamp() = default;
    explicit LabelStamp(const LabelImage& image);

    LabelImage image;
    std::array<std::array<uint64_t, kWordsPerRow>, kLabelSurfaceHeight> rows{};
    // The rows holding ink, [firstRow, endRow), and the words of a row that
    // do.
    int firstRow = 0;
    int endRow = 0;
    int words = 0;
};

} // namespace quill
