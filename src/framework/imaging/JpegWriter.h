#pragma once

#include "framework/imaging/ImageView.h"

#include <cstdint>
#include <vector>

namespace quill::imaging {

// A baseline JPEG (JFIF) file, quality 90 without colour subsampling.
// Palette pictures are encoded from their colours.
[[nodiscard]] bool writeJpeg(const ImageView& image, std::vector<uint8_t>& out);

} // namespace quill::imaging
