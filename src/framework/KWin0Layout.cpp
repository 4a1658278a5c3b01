// Child layout: anchors first, then docking sides, then fill.
#include "framework/KWin0.h"

#include "framework/ChildLayout.h"
#include "framework/KChildRecord.h"

namespace {

// Only windows inside their parent's client area take part in its layout.
bool laysOut(const KWin0* child) {
    return child && child->HasWindow() && isChildKind(child->Kind());
}

} // namespace

void KWin0::LayoutChildren() {
    if (!handle_ || ChildCount() == 0)
        return;
    KRect area = LayoutArea();
    for (int i = 1; i <= ChildCount(); ++i) {
        KWin0* child = ChildAt(i);
        if (!laysOut(child))
            continue;
        if (child->anchors_ & anchor::EdgeBits)
            child->Reanchor();
        const KDock side = child->Dock();
        // A hidden bar (a scroll bar not needed now) takes no room.
        if (side == KDock::None || side == KDock::Fill || !child->IsVisible())
            continue;
        const bool vertical = side == KDock::Top || side == KDock::Bottom;
        const KRect& asked = child->requested_;
        child->PlaceAt(DockRect(area, vertical ? asked.Height() : asked.Width(), side));
    }
    for (int i = 1; i <= ChildCount(); ++i)
        if (KWin0* child = ChildAt(i); laysOut(child) && child->Dock() == KDock::Fill)
            child->PlaceAt(area);
}

void KWin0::Reanchor() {
    if (!handle_ || !parent_ || !parent_->handle_)
        return;
    PlaceAt(AnchoredRect(requested_, anchorReference_, parent_->LayoutArea(), anchors_));
}

void KWin0::ReanchorChildrenOnMove() {
    for (int i = 1; i <= ChildCount(); ++i)
        if (KWin0* child = ChildAt(i); laysOut(child) && (child->anchors_ & anchor::OnParentMove))
            child->Reanchor();
}
