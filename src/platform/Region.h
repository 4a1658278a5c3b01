#pragma once

#include "base/Geometry.h"

#include <span>
#include <vector>

namespace quill {

// A set of pixels kept as disjoint rectangles: the visible part of a window
// (its rectangle less the children and siblings above it) and paint clips.
// Regions here are small (a handful of rectangles), so plain lists will do.
class Region {
public:
    Region() = default;
    explicit Region(const Rect& rect);

    [[nodiscard]] bool isEmpty() const { return rects_.empty(); }
    [[nodiscard]] std::span<const Rect> rects() const { return rects_; }
    [[nodiscard]] Rect bounds() const;
    [[nodiscard]] bool contains(Point p) const;
    [[nodiscard]] long long area() const;

    void subtract(const Rect& rect);
    void intersect(const Rect& rect);
    void intersect(const Region& other);
    // Adds the part of rect not yet covered.
    void add(const Rect& rect);
    void offset(Point by);
    // Multiplies every coordinate by factor (> 0): the same area in pixels
    // factor times smaller.
    void scale(int factor);

private:
    std::vector<Rect> rects_;
};

} // namespace quill
