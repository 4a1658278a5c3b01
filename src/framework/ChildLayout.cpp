#include "framework/ChildLayout.h"

#include <algorithm>

KRect AnchoredRect(const KRect& requested, quill::Size reference, const KRect& area,
                   uint8_t anchors) {
    const int dx = area.Width() - reference.width;
    const int dy = area.Height() - reference.height;
    KRect placed = requested;
    if (anchors & anchor::LeftFollowsRight)
        placed.left += dx;
    if (anchors & anchor::TopFollowsBottom)
        placed.top += dy;
    if (anchors & anchor::RightFollowsRight)
        placed.right += dx;
    if (anchors & anchor::BottomFollowsBottom)
        placed.bottom += dy;
    if (anchors & anchor::FixedWidth) {
        const bool rightOnly =
            (anchors & anchor::RightFollowsRight) && !(anchors & anchor::LeftFollowsRight);
        if (rightOnly)
            placed.left = placed.right - requested.Width() + 1;
        else
            placed.right = placed.left + requested.Width() - 1;
    }
    if (anchors & anchor::FixedHeight) {
        const bool bottomOnly =
            (anchors & anchor::BottomFollowsBottom) && !(anchors & anchor::TopFollowsBottom);
        if (bottomOnly)
            placed.top = placed.bottom - requested.Height() + 1;
        else
            placed.bottom = placed.top + requested.Height() - 1;
    }
    placed.right = std::max(placed.right, placed.left - 1);
    placed.bottom = std::max(placed.bottom, placed.top - 1);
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
