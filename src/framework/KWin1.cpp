/*
 * Implements the painting level. Paint, erase, palette and system-colour messages are handled
 * here, and every other message falls through to KWin0::HandleMessage. The virtual hooks are empty
 * here so that subclasses override only what they draw. Insets are kept non-negative, and
 * InsetRect derives the client part from them on each call.
 */
#include "framework/KWin1.h"

#include "platform/WindowSystem.h"
#include "platform/gdi/KDC.h"
#include "platform/gdi/KPaintDC.h"

#include <algorithm>

namespace msg = quill::msg;

int KWin1::GetLevel() const {
    return win_level::Win1;
}

intptr_t KWin1::HandleMessage(const KMessage& message) {
    switch (message.id) {
    case msg::Paint:
        Paint();
        return 0;
    case msg::EraseBackground:
        return EraseBackground(message);
    case msg::SystemColourChange:
        OnSysColorChange();
        return DefaultProcess(message);
    case msg::QueryNewPalette:
        return OnQueryNewPalette();
    case msg::PaletteChanged:
        // The message names the window that changed the palette, and a change made by this window
        // itself is not passed to OnPaletteChanged.
        if (quill::WindowHandle::fromParam(message.wParam) != Handle())
            OnPaletteChanged();
        return 0;
    default:
        return KWin0::HandleMessage(message);
    }
}

void KWin1::Paint() {
    KPaintDC dc(Handle());
    if (!dc.IsValid())
        return;
    const KRect whole = GetClientRect();
    PaintFrame(dc, whole);
    const KRect inset = InsetRect();
    if (inset.IsEmpty())
        return;
    // The update rectangle is moved into inset coordinates to match the origin set below. With
    // insets left 4 and top 2, a paint rectangle starting at (10, 5) becomes (6, 3).
    const KRect update = KRect::FromRect(dc.PaintRect()).Offset(-insetLeft_, -insetTop_);
    quill::SavedClip savedClip(dc);
    // When intersecting the clip fails, none of the client hooks run, and the frame drawn above is
    // all that is painted.
    if (!dc.IntersectClipRect(inset.left, inset.top, inset.right, inset.bottom))
        return;
    dc.SetOrigin(-insetLeft_, -insetTop_);
    const KRect client = inset.Offset(-insetLeft_, -insetTop_);
    BeforePaint(dc);
    PaintClient(dc, client, update);
    AfterPaint(dc);
    dc.SetOrigin(0, 0);
}

intptr_t KWin1::EraseBackground(const KMessage& message) {
    // Windows that paint every pixel themselves leave the erase out, so
    // that nothing flickers through between erase and paint.
    if (!(State() & win_state::EraseThroughHook))
        return 0;
    // wParam carries the drawing target for the erase. Without one, or when the hook leaves
    // handled false, default processing erases with the class background.
    const auto* target = reinterpret_cast<const quill::DrawTarget*>(message.wParam);
    if (target) {
        KDC dc(*target, Handle());
        bool handled = false;
        OnEraseBackground(dc, handled);
        if (handled)
            return 1;
    }
    return DefaultProcess(message);
}

void KWin1::BeforePaint(KDC& /*dc*/) {}
void KWin1::AfterPaint(KDC& /*dc*/) {}

void KWin1::RepaintNow() {
    Repaint();
}

void KWin1::PaintClient(KDC& /*dc*/, const KRect& /*client*/, const KRect& /*update*/) {}
void KWin1::PaintFrame(KDC& /*dc*/, const KRect& /*whole*/) {}
void KWin1::OnEraseBackground(KDC& /*dc*/, bool& /*handled*/) {}

int KWin1::OnQueryNewPalette() {
    return 0;
}

void KWin1::OnPaletteChanged() {}
void KWin1::OnSysColorChange() {}

void KWin1::SetInsets(int left, int top, int right, int bottom) {
    // Negative insets become zero, so InsetRect never reaches beyond the client area.
    insetLeft_ = std::max(left, 0);
    insetTop_ = std::max(top, 0);
    insetRight_ = std::max(right, 0);
    insetBottom_ = std::max(bottom, 0);
}

KRect KWin1::InsetRect() const {
    // For a 100 by 50 client area with insets 4, 2, 4, 2 the result is (4, 2, 96, 48). Insets as
    // large as the area leave a rectangle that Paint tests with IsEmpty before drawing the client
    // part.
    const KRect whole = GetClientRect();
    return {whole.left + insetLeft_, whole.top + insetTop_, whole.right - insetRight_,
            whole.bottom - insetBottom_};
}
