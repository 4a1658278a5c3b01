#pragma once

#include "base/Geometry.h"
#include "platform/Cursor.h"

#include <cstdint>
#include <vector>

namespace quill {

// A cursor drawn by the program: 0xAARRGGBB pixels, rows top-down.
struct CursorImage {
    int width = 0;
    int height = 0;
    Point hotSpot;
    std::vector<uint32_t> pixels;
};

// The hand cursors (open, grasping, pointing) as drawn here; an empty image
// for the shapes the system provides.
CursorImage drawnCursorImage(CursorShape shape);

// The image with every pixel made factor x factor pixels (and the hot spot
// moved with it), for a screen of that device scale.
CursorImage magnifiedCursorImage(const CursorImage& image, int factor);

} // namespace quill
