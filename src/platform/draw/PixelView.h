#pragma once

#include "base/Geometry.h"

#include <cstddef>
#include <cstdint>

class KDIB;

namespace quill {

class Surface;

// A window onto 32-bit pixels (0x00RRGGBB) owned by someone else: a
// window's back surface, a bitmap's pixels or a pixel surface's rows. Rows
// may run top-down or bottom-up in memory; rowStep (in pixels) says which.
struct PixelView {
    uint32_t* top = nullptr;
    int width = 0;
    int height = 0;
    ptrdiff_t rowStep = 0;

    [[nodiscard]] bool isEmpty() const { return !top || width <= 0 || height <= 0; }
    [[nodiscard]] Rect bounds() const { return {0, 0, width, height}; }
    // Row y, 0 <= y < height.
    [[nodiscard]] uint32_t* row(int y) const { return top + ptrdiff_t(y) * rowStep; }

    [[nodiscard]] static PixelView of(Surface& surface);
    // The rows of a 32-bit surface (stored bottom-up); empty for other depths.
    [[nodiscard]] static PixelView of(KDIB& dib);
};

} // namespace quill
