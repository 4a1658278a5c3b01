#pragma once

#include "framework/imaging/ImageView.h"

#include <cstdint>
#include <vector>

namespace quill::imaging {

// A PNG file with the library's default compression and filters: 8-bit RGB
// for true colour, a palette image of the picture's own depth otherwise.
[[nodiscard]] bool writePng(const ImageView& image, std::vector<uint8_t>& out);

} // namespace quill::imaging
