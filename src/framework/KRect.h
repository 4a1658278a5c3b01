#pragma once

#include "base/Geometry.h"

#include <cstdint>

// A rectangle as the window classes give and take it: right and bottom lie
// inside it, so (0, 0, 9, 9) is ten pixels on a side. The window system
// works with exclusive rectangles (quill::Rect); the conversion happens here
// and nowhere else.
struct KRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = -1;
    int32_t bottom = -1;

    static KRect FromRect(const quill::Rect& r) {
        return {r.left, r.top, r.right - 1, r.bottom - 1};
    }
    [[nodiscard]] quill::Rect ToRect() const { return {left, top, right + 1, bottom + 1}; }

    [[nodiscard]] int Width() const { return right - left + 1; }
    [[nodiscard]] int Height() const { return bottom - top + 1; }
    [[nodiscard]] bool IsEmpty() const { return right < left || bottom < top; }
    [[nodiscard]] bool Contains(quill::Point p) const {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
    [[nodiscard]] KRect Offset(int dx, int dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }

    friend bool operator==(const KRect&, const KRect&) = default;
};
