#pragma once

#include "framework/imaging/ImageView.h"

#include <cstdint>
#include <vector>

namespace quill::imaging {

// A Targa file, run-length encoded (rendered pictures are mostly background,
// which runs shrink to almost nothing): 24-bit true colour, or 8-bit indices
// into a colour map for palette pictures, top row first. False when a side
// passes 65535 pixels.
[[nodiscard]] bool writeTga(const ImageView& image, std::vector<uint8_t>& out);

} // namespace quill::imaging
