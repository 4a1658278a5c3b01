#pragma once

// Points, sizes and rectangles in pixels, shared by pixel surfaces, the
// window system and drawing.

#include <algorithm>

namespace quill {

struct Point {
    int x = 0;
    int y = 0;

    friend bool operator==(const Point&, const Point&) = default;
    friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
};

struct Size {
    int width = 0;
    int height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle whose right and bottom edges lie outside it (the system's own
// convention); the framework converts to its inclusive form at its boundary.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static Rect fromOriginSize(Point origin, Size size) {
        return {origin.x, origin.y, origin.x + size.width, origin.y + size.height};
    }

    [[nodiscard]] int width() const { return right - left; }
    [[nodiscard]] int height() const { return bottom - top; }
    [[nodiscard]] Size size() const { return {width(), height()}; }
    [[nodiscard]] Point origin() const { return {left, top}; }
    [[nodiscard]] bool isEmpty() const { return right <= left || bottom <= top; }
    [[nodiscard]] bool contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    [[nodiscard]] bool contains(const Rect& r) const {
        return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
    }
    [[nodiscard]] Rect offset(Point by) const {
        return {left + by.x, top + by.y, right + by.x, bottom + by.y};
    }
    [[nodiscard]] Rect intersect(const Rect& r) const {
        Rect result{std::max(left, r.left), std::max(top, r.top), std::min(right, r.right),
                    std::min(bottom, r.bottom)};
        return result.isEmpty() ? Rect{} : result;
    }
    [[nodiscard]] bool overlaps(const Rect& r) const { return !intersect(r).isEmpty(); }
    // Overlapping or sharing an edge, so that the union covers nothing else
    // in the joining direction.
    [[nodiscard]] bool touches(const Rect& r) const {
        return left <= r.right && r.left <= right && top <= r.bottom && r.top <= bottom;
    }
    [[nodiscard]] Rect unite(const Rect& r) const {
        if (isEmpty())
            return r;
        if (r.isEmpty())
            return *this;
        return {std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
                std::max(bottom, r.bottom)};
    }
    [[nodiscard]] long long area() const {
        return isEmpty() ? 0 : static_cast<long long>(width()) * height();
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace quill
