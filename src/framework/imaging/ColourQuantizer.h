#pragma once

#include "framework/imaging/ImageView.h"

#include <cstdint>
#include <vector>

namespace quill::imaging {

// A picture reduced to a palette, for formats limited in colours.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<PaletteEntry> palette; // at most the colours asked for
    std::vector<uint8_t> indices;      // width per row, top row first
};

enum class Dithering {
    None,
    // Error diffusion (Floyd-Steinberg, alternating direction): shading
    // keeps its smoothness instead of breaking into bands.
    ErrorDiffusion,
};

// Reduces a true-colour picture to at most maxColours (1 to 256) colours.
// A picture with that few colours keeps them exactly. Otherwise the palette
// is adaptive: the colours are split into boxes one at a time, always the
// box with the largest squared error, at the point along its widest axis
// that leaves the least error (a variance-driven median cut), and each box
// contributes its mean colour.
IndexedImage quantize(const ImageView& trueColour, int maxColours, Dithering dithering);

} // namespace quill::imaging
