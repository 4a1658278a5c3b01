#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quill {

// An 8-bit coverage image of some text: 0 where no ink falls, up to 255 where
// a pixel is fully covered.
//
// The mask covers the ink, not only the advance box: glyphs that overhang
// their advance (a 'j' reaching left, an italic's slant) keep those pixels.
// originX and originY place the text's start in the mask: the pen starts at
// column originX, and the top of the text cell (baseline - ascent) is row
// originY. Both are 0 unless ink reaches left of the pen or above the cell.
struct CoverageMask {
    int width = 0;
    int height = 0;
    int originX = 0;
    int originY = 0;
    std::vector<uint8_t> coverage; // width * height bytes, rows top-down

    [[nodiscard]] bool IsEmpty() const { return width <= 0 || height <= 0; }
    // Coverage at (x, y) of the mask, 0 outside it.
    [[nodiscard]] uint8_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return coverage[size_t(y) * size_t(width) + size_t(x)];
    }
};

} // namespace quill
