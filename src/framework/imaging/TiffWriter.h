#pragma once

#include "framework/imaging/ImageView.h"

#include <cstdint>
#include <vector>

namespace quill::imaging {

// A TIFF file, deflate-compressed (with the horizontal predictor for 8-bit
// samples): RGB for true colour, a palette image of the picture's own depth
// otherwise.
[[nodiscard]] bool writeTiff(const ImageView& image, std::vector<uint8_t>& out);

} // namespace quill::imaging
