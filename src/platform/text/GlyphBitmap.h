#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quill {

// One rendered glyph: its coverage and where it sits relative to the pen on
// the baseline (left: columns right of the pen; top: rows above the baseline).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> coverage; // width * height bytes, rows top-down
};

} // namespace quill
