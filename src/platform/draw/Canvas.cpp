/*
 * Implements the out-of-line half of Canvas: reset keeps only the parts of the clip rectangles
 * inside the view, and the queries convert device coordinates to view coordinates by adding the
 * stored offset, or back by subtracting it.
 */
#include "platform/draw/Canvas.h"

#include <algorithm>

namespace quill {

void Canvas::reset(PixelView view, Point deviceOffset, std::span<const Rect> clipRects) {
    view_ = view;
    offset_ = deviceOffset;
    clip_.clear();
    // An empty view leaves the clip list empty, so isEmpty reports true and no piece is ever
    // written.
    if (view_.isEmpty())
        return;
    for (const Rect& rect : clipRects) {
        const Rect part = rect.intersect(view_.bounds());
        if (!part.isEmpty())
            clip_.push_back(part);
    }
}

Rect Canvas::clipBounds() const {
    Rect bounds;
    for (const Rect& part : clip_)
        bounds = bounds.unite(part);
    // The union is built in view coordinates; subtracting the offset turns it into device
    // coordinates.
    return bounds.offset({-offset_.x, -offset_.y});
}

bool Canvas::isVisible(Point device) const {
    const Point p = device + offset_;
    return std::any_of(clip_.begin(), clip_.end(),
                       [p](const Rect& part) { return part.contains(p); });
}

Region Canvas::visibleRegion() const {
    Region region;
    for (const Rect& part : clip_)
        region.add(part.offset({-offset_.x, -offset_.y}));
    return region;
}

void Canvas::visibleRuns(int deviceY, std::vector<std::pair<int, int>>& runs) const {
    runs.clear();
    const int y = deviceY + offset_.y;
    for (const Rect& part : clip_)
        if (y >= part.top && y < part.bottom)
            runs.emplace_back(part.left - offset_.x, part.right - offset_.x);
    // The clip rectangles come in no guaranteed order, so sorting by left edge yields the runs
    // left to right.
    std::sort(runs.begin(), runs.end());
}

uint32_t Canvas::pixelAt(Point device) const {
    if (!isVisible(device))
        return 0;
    const Point p = device + offset_;
    return view_.row(p.y)[p.x];
}

Rect Canvas::takeDrawnBounds() {
    const Rect bounds = drawn_;
    drawn_ = {};
    return bounds;
}

} // namespace quill
