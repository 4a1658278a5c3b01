/*
 * Implements Region as an unsorted list of rectangles that never overlap. add and subtract keep
 * that rule by splitting rectangles with appendOutside, so area can simply sum the pieces;
 * intersect keeps it because parts of disjoint rectangles stay disjoint. Pieces are never merged,
 * so the list can grow with each edit.
 */
#include "platform/Region.h"

namespace quill {

namespace {

// Appends the parts of piece outside cut: at most four bands (above, below,
// left, right) that do not overlap each other.
void appendOutside(const Rect& piece, const Rect& cut, std::vector<Rect>& out) {
    const Rect inner = piece.intersect(cut);
    if (inner.isEmpty()) {
        out.push_back(piece);
        return;
    }
    // Top and bottom bands span the piece's full width, left and right bands only inner's height,
    // so corners are not counted twice. Example: piece {0,0,10,10} cut by {3,3,6,6} gives
    // {0,0,10,3}, {0,6,10,10}, {0,3,3,6} and {6,3,10,6}.
    if (piece.top < inner.top)
        out.push_back({piece.left, piece.top, piece.right, inner.top});
    if (inner.bottom < piece.bottom)
        out.push_back({piece.left, inner.bottom, piece.right, piece.bottom});
    if (piece.left < inner.left)
        out.push_back({piece.left, inner.top, inner.left, inner.bottom});
    if (inner.right < piece.right)
        out.push_back({inner.right, inner.top, piece.right, inner.bottom});
}

} // namespace

Region::Region(const Rect& rect) {
    if (!rect.isEmpty())
        rects_.push_back(rect);
}

Rect Region::bounds() const {
    // An empty region returns this default Rect unchanged.
    Rect result;
    for (const Rect& r : rects_)
        result = result.unite(r);
    return result;
}

bool Region::contains(Point p) const {
    for (const Rect& r : rects_)
        if (r.contains(p))
            return true;
    return false;
}

long long Region::area() const {
    long long total = 0;
    for (const Rect& r : rects_)
        total += r.area();
    return total;
}

void Region::subtract(const Rect& rect) {
    if (rect.isEmpty())
        return;
    std::vector<Rect> result;
    result.reserve(rects_.size() + 4);
    for (const Rect& r : rects_)
        appendOutside(r, rect, result);
    rects_ = std::move(result);
}

void Region::intersect(const Rect& rect) {
    std::vector<Rect> result;
    for (const Rect& r : rects_)
        if (const Rect part = r.intersect(rect); !part.isEmpty())
            result.push_back(part);
    rects_ = std::move(result);
}

// Every pair of pieces is intersected, so the cost is the product of both counts; the results stay
// disjoint because each side's pieces are.
void Region::intersect(const Region& other) {
    std::vector<Rect> result;
    for (const Rect& a : rects_)
        for (const Rect& b : other.rects_)
            if (const Rect part = a.intersect(b); !part.isEmpty())
                result.push_back(part);
    rects_ = std::move(result);
}

void Region::add(const Rect& rect) {
    if (rect.isEmpty())
        return;
    // The new rectangle is cut by every existing piece first, so only its uncovered parts are
    // appended; a rectangle already fully covered adds nothing.
    Region fresh(rect);
    for (const Rect& r : rects_)
        fresh.subtract(r);
    rects_.insert(rects_.end(), fresh.rects_.begin(), fresh.rects_.end());
}

void Region::offset(Point by) {
    for (Rect& r : rects_)
        r = r.offset(by);
}

void Region::scale(int factor) {
    // A factor of 1 or less, including zero and negatives, leaves the region unchanged.
    if (factor <= 1)
        return;
    for (Rect& r : rects_)
        r = {r.left * factor, r.top * factor, r.right * factor, r.bottom * factor};
}

} // namespace quill
