#pragma once

#include "framework/imaging/ImageView.h"

#include <cstdint>
#include <vector>

namespace quill::imaging {

// A PCX file (version 5, run-length encoded): true colour as three 8-bit
// planes (red, green, blue) per row, palette pictures as one plane of 8-bit
// indices followed by the 256-colour palette. False when the picture is
// wider than 65534 or higher than 65536 pixels.
[[nodiscard]] bool writePcx(const ImageView& image, std::vector<uint8_t>& out);

} // namespace quill::imaging
