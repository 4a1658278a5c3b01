/*
 * Draws one demo pane and reports its clicks. The constructor makes it a visible child with the
 * given frame style. SetText and focus changes invalidate it so PaintClient runs again.
 * PaintClient fills with the toggled or own colour, draws the text and adds a focus rectangle
 * while focused. A button press flips the toggle, repaints and sends kClicked with the pane's id
 * to its parent.
 */
#include "DemoPane.h"

#include "framework/WindowText.h"
#include "platform/gdi/KDC.h"

namespace quill::demo {

namespace {

constexpr uint32_t kToggledColour = 0xA0E0F0; // a warm yellow (0x00BBGGRR)
constexpr uint32_t kTextColour = 0x202020;

} // namespace

DemoPane::DemoPane(const char* label, uint32_t colour, int frameStyle)
    : text_(label), colour_(colour) {
    SetKind(WindowKind::Child);
    SetOption(win_option::CreatedVisible, true);
    SetFrameStyle(frameStyle);
}

void DemoPane::SetText(const KStr& text) {
    text_ = text;
    Invalidate(false);
}

void DemoPane::PaintClient(KDC& dc, const KRect& client, const KRect& /*update*/) {
    dc.FillRect(client.left, client.top, client.right, client.bottom,
                toggled_ ? kToggledColour : colour_);
    // The text starts 6 pixels in from the left and 4 from the top, inside the 2-pixel inset of
    // the focus rectangle.
    DrawWindowText(dc, client.left + 6, client.top + 4, text_, kTextColour);
    if (HasFocus())
        dc.FocusRect(client.left + 2, client.top + 2, client.right - 2, client.bottom - 2);
}

void DemoPane::OnButtonDown(const KMouseEvent& /*event*/) {
    toggled_ = !toggled_;
    Invalidate(false);
    // For panes inside the view, the parent is the view, which passes the notification on to the
    // frame.
    SendCommand(Parent(), Id(), kClicked);
}

} // namespace quill::demo
