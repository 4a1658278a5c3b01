#pragma once

#include "base/Geometry.h"

#include <functional>
#include <span>
#include <vector>

namespace quill {

// The pixels shapes cover, worked out in device pixels. A pixel belongs to
// a filled shape when its centre lies inside the shape, so a shape whose
// edges lie on whole coordinates covers exactly the pixels a rectangle of
// those edges covers (right and bottom edges outside).

// A run of pixels [left, right) on one row; empty when right <= left.
struct RowSpan {
    int left = 0;
    int right = 0;
    [[nodiscard]] bool isEmpty() const { return right <= left; }
};

// The pixels of row y inside the ellipse that fills box.
[[nodiscard]] RowSpan ellipseRowSpan(const Rect& box, int y);

// The runs of row y inside the polygon (even-odd rule), left to right,
// appended to out after clearing it.
void polygonRowSpans(std::span<const Point> points, int y, std::vector<RowSpan>& out);

// Visits the pixels of a line from a to b with Bresenham's method, stepping
// along the longer axis. The end pixel b is left out unless includeEnd; a
// line from a point to itself visits nothing then. Only pixels whose
// coordinate along the longer axis lies within bounds are visited, so a line
// of any length costs no more than the bounds it crosses; those pixels are
// exactly the ones the whole walk would give.
void walkLine(Point a, Point b, bool includeEnd, const Rect& bounds,
              const std::function<void(Point)>& visit);

} // namespace quill
