#pragma once

#include "framework/imaging/ImageView.h"

#include <cstdint>
#include <vector>

namespace quill::imaging {

// A JPEG 2000 file in the JP2 container, coded losslessly (reversible 5/3
// wavelet, one quality layer): a rendered picture comes back exactly, and
// its large flat background costs little. Palette pictures are coded from
// their colours.
[[nodiscard]] bool writeJp2(const ImageView& image, std::vector<uint8_t>& out);

} // namespace quill::imaging
