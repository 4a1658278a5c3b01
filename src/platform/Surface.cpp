/*
 * Implements the pixel surface as one row-major vector of width times height words. Dimensions are
 * clamped on construction, and the accessors and fills check against bounds(), so out-of-range
 * points are ignored and rectangles are clipped instead of indexing outside the vector.
 */
#include "platform/Surface.h"

#include <algorithm>

namespace quill {

namespace {

// No window needs more: a wild size must not become a wild allocation.
constexpr int MaxDimension = 16384;

int clampedDimension(int value) {
    // Negative sizes become 0 and huge ones MaxDimension, capping the vector at 16384 by 16384
    // words.
    return std::clamp(value, 0, MaxDimension);
}

} // namespace

Surface::Surface(int width, int height, uint32_t fill)
    : width_(clampedDimension(width)), height_(clampedDimension(height)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

std::span<uint32_t> Surface::row(int y) {
    if (y < 0 || y >= height_)
        return {};
    return {pixels_.data() + static_cast<size_t>(y) * width_, static_cast<size_t>(width_)};
}

std::span<const uint32_t> Surface::row(int y) const {
    if (y < 0 || y >= height_)
        return {};
    return {pixels_.data() + static_cast<size_t>(y) * width_, static_cast<size_t>(width_)};
}

uint32_t Surface::pixel(Point p) const {
    if (!bounds().contains(p))
        return 0;
    return pixels_[static_cast<size_t>(p.y) * width_ + p.x];
}

void Surface::setPixel(Point p, uint32_t colour) {
    if (bounds().contains(p))
        pixels_[static_cast<size_t>(p.y) * width_ + p.x] = colour;
}

void Surface::resize(Size size, uint32_t fill) {
    Surface resized(size.width, size.height, fill);
    // Copying over the old bounds is clipped by copyFrom to the new size: shrinking drops the
    // right and bottom edges, growing leaves fill there.
    resized.copyFrom(*this, bounds());
    *this = std::move(resized);
}

void Surface::fillRect(const Rect& rect, uint32_t colour) {
    const Rect area = rect.intersect(bounds());
    for (int y = area.top; y < area.bottom; ++y) {
        auto line = row(y);
        // area lies inside bounds, so the left and right offsets stay within the row.
        std::fill(line.begin() + area.left, line.begin() + area.right, colour);
    }
}

void Surface::fillRect(const Rect& rect, uint32_t colour, const Region& clip) {
    // The clip's pieces are disjoint, so no pixel is written twice; an empty clip fills nothing.
    for (const Rect& part : clip.rects())
        fillRect(rect.intersect(part), colour);
}

void Surface::copyFrom(const Surface& source, const Rect& rect) {
    // Clipped to both surfaces, so a source smaller than rect copies only the pixels it has.
    const Rect area = rect.intersect(bounds()).intersect(source.bounds());
    for (int y = area.top; y < area.bottom; ++y) {
        auto from = source.row(y);
        std::copy(from.begin() + area.left, from.begin() + area.right, row(y).begin() + area.left);
    }
}

} // namespace quill
