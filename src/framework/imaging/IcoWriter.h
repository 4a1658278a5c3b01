#pragma once

#include "framework/imaging/ImageView.h"

#include <cstdint>
#include <vector>

namespace quill::imaging {

// Icons hold pictures of at most this many pixels a side.
inline constexpr int kLargestIconSide = 256;

struct IconSize {
    int width;
    int height;
};

// The size a picture takes in an icon: its own when it fits, otherwise
// shrunk to fit within the largest icon with its proportions kept (never below
// 1 pixel a side).
[[nodiscard]] IconSize iconSizeFor(int width, int height);

// A Windows icon file with one opaque picture stored as a bitmap. Larger
// pictures are scaled down to iconSizeFor (palette pictures through true
// colour) so that the file is always a valid icon.
[[nodiscard]] bool writeIco(const ImageView& image, std::vector<uint8_t>& out);

} // namespace quill::imaging
