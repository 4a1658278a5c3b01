#pragma once

#include "framework/imaging/ColourQuantizer.h"
#include "framework/imaging/ImageView.h"

#include <cstdint>
#include <vector>

namespace quill::imaging {

// How true-colour pictures are reduced to the format's 256 colours.
inline constexpr Dithering kGifDithering = Dithering::ErrorDiffusion;

// A GIF file with one picture. Palette pictures keep their palette; true
// colour is reduced to an adaptive palette of at most 256 colours. False
// when a side passes 65535 pixels.
[[nodiscard]] bool writeGif(const ImageView& image, std::vector<uint8_t>& out);

} // namespace quill::imaging
