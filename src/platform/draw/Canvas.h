#pragma once

#include "base/Geometry.h"
#include "platform/Region.h"
#include "platform/draw/PixelView.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

namespace quill {

// Where a context's pixels go: a pixel view, where the device's (0, 0) lies
// in it, and the rectangles of it that may be touched (the window's visible
// part, the clip rectangle). Every write goes through forEachPiece, so
// nothing outside the clip or the view is ever touched. Coordinates passed
// in are device coordinates.
class Canvas {
public:
    // clipRects are view coordinates; they are cut to the view's bounds.
    void reset(PixelView view, Point deviceOffset, std::span<const Rect> clipRects);

    [[nodiscard]] bool isEmpty() const { return clip_.empty(); }
    [[nodiscard]] const PixelView& view() const { return view_; }
    [[nodiscard]] Point deviceOffset() const { return offset_; }
    // The bounds of the clip in device coordinates.
    [[nodiscard]] Rect clipBounds() const;
    [[nodiscard]] bool isVisible(Point device) const;
    // The visible rectangles in device coordinates.
    [[nodiscard]] Region visibleRegion() const;
    // The visible runs [left, right) of one device row, left to right.
    void visibleRuns(int deviceY, std::vector<std::pair<int, int>>& runs) const;

    // Calls piece(pixels, deviceX, count) for every visible part of the run
    // of row deviceY from deviceLeft (inclusive) to deviceRight (exclusive);
    // pixels points at the pixel of deviceX.
    template <class Piece>
    void forEachPiece(int deviceY, int deviceLeft, int deviceRight, Piece&& piece);

    // The pixel at a device point, or 0 when it is not visible.
    [[nodiscard]] uint32_t pixelAt(Point device) const;

    // Device bounds of everything written since the last takeDrawnBounds.
    [[nodiscard]] Rect takeDrawnBounds();

private:
    PixelView view_;
    Point offset_;
    std::vector<Rect> clip_;
    Rect drawn_;
};

template <class Piece>
void Canvas::forEachPiece(int deviceY, int deviceLeft, int deviceRight, Piece&& piece) {
    if (deviceRight <= deviceLeft)
        return;
    const int y = deviceY + offset_.y;
    const int left = deviceLeft + offset_.x;
    const int right = deviceRight + offset_.x;
    for (const Rect& part : clip_) {
        if (y < part.top || y >= part.bottom)
            continue;
        const int from = std::max(left, part.left);
        const int to = std::min(right, part.right);
        if (to <= from)
            continue;
        drawn_ = drawn_.unite(Rect{from - offset_.x, deviceY, to - offset_.x, deviceY + 1});
        piece(view_.row(y) + from, from - offset_.x, to - from);
    }
}

} // namespace quill
