/*
 * Adds the mouse level. Mouse messages are decoded into KMouseEvent values in inset coordinates
 * and sent to overridable hooks. Cursor, activation, parent-notify and capture messages are
 * handled here, and all others go down to KWin1. DecodeMouse drops positions outside the inset
 * area unless this window holds the capture. HandleMouse stores each decoded event in lastMouse_
 * before dispatching it, and the capture helpers compare the window system's capture holder with
 * this window's handle.
 */
#include "framework/KWin2.h"

#include "platform/WindowSystem.h"

namespace msg = quill::msg;

namespace {

// Every id from MouseMove through MiddleButtonDoubleClick counts as a mouse message, so that range
// must hold only mouse messages. The two wheel messages are added separately.
bool isMouseMessage(msg::Id id) {
    return (id >= msg::MouseMove && id <= msg::MiddleButtonDoubleClick) || id == msg::MouseWheel ||
           id == msg::MouseHorizontalWheel;
}

// The button a press, release or double click is about.
uint8_t buttonOf(msg::Id id) {
    switch (id) {
    case msg::LeftButtonDown:
    case msg::LeftButtonUp:
    case msg::LeftButtonDoubleClick:
        return KMouseEvent::kThisLeft;
    case msg::RightButtonDown:
    case msg::RightButtonUp:
    case msg::RightButtonDoubleClick:
        return KMouseEvent::kThisRight;
    case msg::MiddleButtonDown:
    case msg::MiddleButtonUp:
    case msg::MiddleButtonDoubleClick:
        return KMouseEvent::kThisMiddle;
    // Moves and wheel turns name no single button, so no button flag is added to the event.
    default:
        return 0;
    }
}

} // namespace

int KWin2::GetLevel() const {
    return win_level::Win2;
}

intptr_t KWin2::HandleMessage(const KMessage& message) {
    if (isMouseMessage(message.id))
        return HandleMouse(message);
    switch (message.id) {
    case msg::SetCursor:
        // Only hits in the client area set cursor_, and the message is answered with 0 in every
        // case.
        if (quill::lowWord(static_cast<uintptr_t>(message.lParam)) == quill::HitClient)
            if (quill::WindowSystem* system = System())
                system->setCursor(cursor_);
        return 0;
    case msg::MouseActivate:
        return HandleMouseActivate(message);
    case msg::ParentNotify:
        // The low word of wParam holds the button message that reached the child, and lParam holds
        // the point.
        OnChildClicked(quill::lowWord(message.wParam), quill::unpackPoint(message.lParam));
        return 0;
    case msg::CaptureChanged:
        OnCaptureLost();
        return 0;
    default:
        return KWin1::HandleMessage(message);
    }
}

intptr_t KWin2::HandleMouse(const KMessage& message) {
    KMouseEvent event;
    // Undecoded positions go to default processing, so neither the hooks nor lastMouse_ see them.
    if (!DecodeMouse(message, event))
        return DefaultProcess(message);
    lastMouse_ = event;
    switch (message.id) {
    case msg::MouseMove:
        OnMouseMove(event);
        break;
    case msg::LeftButtonDown:
    case msg::RightButtonDown:
    case msg::MiddleButtonDown:
        // The window takes focus before OnButtonDown runs, so the hook already sees the focus in
        // place.
        if (GetActivateOnClick() && !HasFocus())
            if (quill::WindowSystem* system = System())
                system->setFocus(Handle());
        OnButtonDown(event);
        break;
    case msg::LeftButtonUp:
    case msg::RightButtonUp:
    case msg::MiddleButtonUp:
        OnButtonUp(event);
        break;
    case msg::LeftButtonDoubleClick:
    case msg::RightButtonDoubleClick:
    case msg::MiddleButtonDoubleClick:
        // Double clicks are dropped unless AcceptsDoubleClicks is set.
        if (mouseFlags_ & mouse_flag::AcceptsDoubleClicks)
            OnDoubleClick(event);
        break;
    // The wheel messages land here, as does any id in the mouse range not listed above.
    default:
        OnWheel(event);
        break;
    }
    return 0;
}

bool KWin2::DecodeMouse(const KMessage& message, KMouseEvent& event) {
    const bool wheel = message.id == msg::MouseWheel || message.id == msg::MouseHorizontalWheel;
    // For wheel messages only the low word of wParam is key state, because wheelDelta reads the
    // turn from the same parameter.
    const uint32_t keys =
        wheel ? quill::lowWord(message.wParam) : static_cast<uint32_t>(message.wParam);
    quill::Point client = quill::unpackPoint(message.lParam);
    // The wheel carries a screen position.
    if (wheel)
        client = ScreenToClient(client);
    // With the capture held, a drag that leaves the inset area keeps reporting, with coordinates
    // that may be negative or beyond the inset size.
    if (!InsetRect().Contains(client) && !HasCapture())
        return false;
    event = {};
    if (keys & quill::mouse_keys::Left)
        event.buttons |= KMouseEvent::kLeft;
    if (keys & quill::mouse_keys::Right)
        event.buttons |= KMouseEvent::kRight;
    if (keys & quill::mouse_keys::Middle)
        event.buttons |= KMouseEvent::kMiddle;
    // The flag for the message's own button is added alongside the held-button bits, so hooks can
    // tell which button the press, release or double click concerns.
    event.buttons |= buttonOf(message.id);
    if (keys & quill::mouse_keys::Shift)
        event.modifiers |= KMouseEvent::kShift;
    if (keys & quill::mouse_keys::Control)
        event.modifiers |= KMouseEvent::kCtrl;
    if (message.id == msg::MouseWheel)
        event.wheelY = static_cast<int16_t>(quill::wheelDelta(message.wParam));
    else if (message.id == msg::MouseHorizontalWheel)
        event.wheelX = static_cast<int16_t>(quill::wheelDelta(message.wParam));
    // With insets 4 and 2, a click at client (10, 5) gives event (6, 3), the same coordinates
    // PaintClient draws in.
    event.x = client.x - InsetLeft();
    event.y = client.y - InsetTop();
    return true;
}

intptr_t KWin2::HandleMouseActivate(const KMessage& message) {
    // Without activate-on-click, clicks never activate the window. Otherwise ActivateOnClickQuery
    // decides, and a false answer leaves the choice to default processing.
    if (!GetActivateOnClick())
        return quill::mouse_activate::NoActivate;
    bool activate = false;
    ActivateOnClickQuery(activate);
    return activate ? quill::mouse_activate::Activate : DefaultProcess(message);
}

void KWin2::OnButtonDown(const KMouseEvent& /*event*/) {}
void KWin2::OnDoubleClick(const KMouseEvent& /*event*/) {}
void KWin2::OnMouseMove(const KMouseEvent& /*event*/) {}
void KWin2::OnWheel(const KMouseEvent& /*event*/) {}
void KWin2::OnButtonUp(const KMouseEvent& /*event*/) {}
void KWin2::OnCaptureLost() {}
void KWin2::OnChildClicked(quill::msg::Id /*buttonMessage*/, quill::Point /*clientPos*/) {}

// By default every click activates, and an override may refuse.
void KWin2::ActivateOnClickQuery(bool& activate) {
    activate = true;
}

bool KWin2::SetCapture() {
    quill::WindowSystem* system = System();
    if (!system || !HasWindow())
        return false;
    // True means only that the request was made, while HasCapture reports whether this window
    // holds the capture.
    system->setCapture(Handle());
    return true;
}

bool KWin2::ReleaseCapture() {
    quill::WindowSystem* system = System();
    // The release happens only while this window holds the capture, so one window does not free
    // another's.
    return system && HasCapture() && system->releaseCapture();
}

bool KWin2::HasCapture() const {
    quill::WindowSystem* system = System();
    return system && HasWindow() && system->capture() == Handle();
}

void KWin2::SetMouseFlag(uint16_t flag, bool on) {
    // All bits in flag are set or cleared together, and the other bits keep their values.
    mouseFlags_ = static_cast<uint16_t>(on ? mouseFlags_ | flag : mouseFlags_ & ~flag);
}
