#include "framework/ChildLayout.h"

#include <algorithm>

namespace {

// One axis of an anchored rectangle: the near edge (left or top) and the
// far edge (right or bottom), each moving by `delta` when it follows the
// parent's far side; a fixed extent is kept from the near edge, or from the
// far edge when only that one follows.
void placeAxis(int32_t& nearEdge, int32_t& farEdge, int extent, int delta, bool nearFollows,
               bool farFollows, bool fixedExtent) {
    if (nearFollows)
        nearEdge += delta;
    if (farFollows)
        farEdge += delta;
    if (fixedExtent) {
        if (farFollows && !nearFollows)
            nearEdge = farEdge - extent + 1;
        else
            farEdge = nearEdge + extent - 1;
    }
    farEdge = std::max(farEdge, nearEdge - 1);
}

} // namespace

KRect AnchoredRect(const KRect& requested, quill::Size reference, const KRect& area,
                   uint8_t anchors) {
    KRect placed = requested;
    placeAxis(placed.left, placed.right, requested.Width(), area.Width() - reference.width,
              anchors & anchor::LeftFollowsRight, anchors & anchor::RightFollowsRight,
              anchors & anchor::FixedWidth);
    placeAxis(placed.top, placed.bottom, requested.Height(), area.Height() - reference.height,
              anchors & anchor::TopFollowsBottom, anchors & anchor::BottomFollowsBottom,
              anchors & anchor::FixedHeight);
    return placed;
}

KRect DockRect(KRect& area, int thickness, KDock side) {
    const bool vertical = side == KDock::Top || side == KDock::Bottom;
    const int room = std::max(0, vertical ? area.Height() : area.Width());
    const int taken = std::clamp(thickness, 0, room);
    KRect placed = area;
    switch (side) {
    case KDock::Top:
        placed.bottom = area.top + taken - 1;
        area.top = placed.bottom + 1;
        break;
    case KDock::Bottom:
        placed.top = area.bottom - taken + 1;
        area.bottom = placed.top - 1;
        break;
    case KDock::Left:
        placed.right = area.left + taken - 1;
        area.left = placed.right + 1;
        break;
    case KDock::Right:
        placed.left = area.right - taken + 1;
        area.right = placed.left - 1;
        break;
    case KDock::None:
    case KDock::Fill:
        break;
    }
    return placed;
}
