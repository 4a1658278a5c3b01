/*
 * Completes the window classes with the frame the framework draws and the margin bands inside it.
 * Changing either the style or the margins recomputes the insets from both and repaints. Placement
 * reads and writes go straight to the window system and give false without a system or a window.
 */
#include "framework/KWin.h"

#include "platform/WindowSystem.h"

int KWin::GetLevel() const {
    return win_level::Win;
}

void KWin::PaintFrame(KDC& dc, const KRect& whole) {
    DrawFrameStyle(dc, whole, frameStyle_);
    DrawMargins(dc, whole, frameStyle_, margins_);
}

KWin* KWin::AsKWin() {
    return this;
}

KWin* KWin::GetParentWin() const {
    return dynamic_cast<KWin*>(Parent());
}

void KWin::SetFrameStyle(int style) {
    // A style outside 0..frame_style::Last is stored as 0, so SetFrameStyle(99) stores 0; the
    // insets are recomputed either way.
    frameStyle_ = static_cast<int16_t>(style >= 0 && style <= frame_style::Last ? style : 0);
    UpdateInsets();
}

void KWin::SetMargins(const KMargins& margins) {
    margins_ = margins;
    UpdateInsets();
}

void KWin::UpdateInsets() {
    const int border = FrameBorderWidth(frameStyle_);
    // Each side's inset is the style's border width plus that side's margin width, with
    // margins_[0] to [3] going to SetInsets in that order.
    SetInsets(border + MarginWidth(margins_[0], frameStyle_),
              border + MarginWidth(margins_[1], frameStyle_),
              border + MarginWidth(margins_[2], frameStyle_),
              border + MarginWidth(margins_[3], frameStyle_));
    Invalidate(true);
}

bool KWin::GetPlacement(quill::Placement& placement) const {
    quill::WindowSystem* system = System();
    if (!system || !HasWindow())
        return false;
    const auto found = system->placement(Handle());
    if (!found)
        return false;
    placement = *found;
    return true;
}

bool KWin::SetPlacement(const quill::Placement& placement) {
    quill::WindowSystem* system = System();
    return system && HasWindow() && system->setPlacement(Handle(), placement);
}
