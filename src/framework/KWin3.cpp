// The keyboard level's messages: focus, activation, input language and the
// input method. Key events themselves are in KWin3Keys.cpp.
#include "framework/KWin3.h"

#include "base/KTextLocale.h"
#include "framework/KChildRecord.h"
#include "platform/WindowSystem.h"

namespace msg = quill::msg;

// The character set of the keyboard layout active at construction is taken once here; it is taken
// again on an input-language change and each time the window gains the focus.
KWin3::KWin3() : keyboardSet_(KeyboardSet()) {}

KWin3::~KWin3() {
    // The grabber is a static shared by every window, so a window that grabs the keys must not
    // leave it pointing at itself once it is destroyed.
    if (keyGrabber_ == this)
        keyGrabber_ = nullptr;
}

int KWin3::GetLevel() const {
    return win_level::Win3;
}

intptr_t KWin3::HandleMessage(const KMessage& message) {
    switch (message.id) {
    case msg::Activate:
        // OnActivate runs on both activation and deactivation; the low word of wParam then selects
        // OnDeactivated when it is Inactive and OnActivated otherwise.
        OnActivate();
        if (quill::lowWord(message.wParam) != quill::activate_kind::Inactive)
            OnActivated(static_cast<int>(quill::lowWord(message.wParam)));
        else
            OnDeactivated();
        return 0;
    case msg::SetFocus:
        HandleFocusGained();
        return 0;
    case msg::KillFocus:
        // The flag is cleared before OnFocusLost runs, so HasFocus already answers false inside
        // the handler.
        keyFlags_ &= static_cast<uint16_t>(~key_flag::HasFocus);
        OnFocusLost();
        return 0;
    case msg::InputLanguageChange:
        keyboardSet_ = KeyboardSet();
        OnInputLanguage();
        return 0;
    case msg::KeyDown:
    case msg::KeyUp:
    case msg::Char:
        return HandleKeyMessage(message);
    case msg::SysKeyDown:
    case msg::SysKeyUp:
    case msg::SysChar:
        // Without HandlesSystemKeys these messages go to the lower levels through the call after
        // the switch.
        if (keyFlags_ & key_flag::HandlesSystemKeys)
            return HandleKeyMessage(message);
        break;
    case msg::ImeStartComposition:
        // While this bit is set DecodeKey drops every key message, so keys that feed the input
        // method do not also arrive as key events.
        keyState_ |= key_state::Composing;
        OnImeState(ime_state::Started);
        return 0;
    case msg::ImeEndComposition:
        keyState_ &= static_cast<uint8_t>(~key_state::Composing);
        OnImeState(ime_state::Ended);
        return 0;
    case msg::ImeComposition:
        return HandleComposition(message);
    default:
        break;
    }
    return KWin2::HandleMessage(message);
}

bool KWin3::HasFocus() const {
    return (keyFlags_ & key_flag::HasFocus) != 0;
}

void KWin3::HandleFocusGained() {
    keyFlags_ |= key_flag::HasFocus;
    keyboardSet_ = KeyboardSet();
    OnActivate();
    OnFocusGained();
    // For a keyboard-level target, OnChildReport records this window as its focused child and
    // moves its tab position here, so the parent can refocus it later.
    if (KWin0* target = ReportTarget())
        target->OnChildReport(*this, KChildReport::Focus);
}

intptr_t KWin3::HandleComposition(const KMessage& message) {
    const auto flags = static_cast<uint32_t>(message.lParam);
    // A result string wins over every other flag; otherwise zero flags mean a cleared composition,
    // and the cursor position is tested before the delta start.
    if (flags & quill::composition::ResultString) {
        OnImeState(ime_state::ResultFollows);
        quill::WindowSystem* system = System();
        if (system && !system->compositionResult().empty())
            OnText(KStr::Utf8(system->compositionResult(), keyboardSet_));
    } else if (flags == 0) {
        OnImeState(ime_state::Cleared);
    } else if (flags & quill::composition::CursorPosition) {
        OnImeState(ime_state::CursorMoved);
    } else if (flags & quill::composition::DeltaStart) {
        OnImeState(ime_state::DeltaStart);
    }
    return 0;
}

void KWin3::OnChildReport(KWin0& child, KChildReport report) {
    if (report != KChildReport::Focus)
        return;
    focusedChildId_ = child.Id();
    OnChildTookFocus(child);
}

void KWin3::OnImeState(int /*state*/) {}
void KWin3::OnText(const KStr& /*text*/) {}
void KWin3::OnKeyDown(KKeyEvent& /*event*/) {}
void KWin3::OnKeyUp(KKeyEvent& /*event*/) {}
void KWin3::OnFocusGained() {}
void KWin3::OnFocusLost() {}

void KWin3::OnActivated(int /*kind*/) {
    // The remembered child is refocused only with RefocusChild set, a child id other than 0, and a
    // child that is still visible and enabled.
    if (!(keyFlags_ & key_flag::RefocusChild) || focusedChildId_ == 0)
        return;
    if (auto* child = dynamic_cast<KWin3*>(ChildById(focusedChildId_));
        child && child->IsVisible() && child->IsEnabled())
        child->SetFocus();
}

void KWin3::OnDeactivated() {}
void KWin3::OnFocusMoved(int /*oldId*/, int /*newId*/) {}
void KWin3::OnInputLanguage() {}

bool KWin3::SetFocus() {
    quill::WindowSystem* system = System();
    if (!system || !HasWindow())
        return false;
    system->setFocus(Handle());
    // Success means the window system's focus is now this window's handle, not merely that the
    // request was made.
    return system->focus() == Handle();
}

void KWin3::SetKeyFlag(uint16_t flag, bool on) {
    keyFlags_ = static_cast<uint16_t>(on ? keyFlags_ | flag : keyFlags_ & ~flag);
}

void KWin3::SetKeyGrabber(KWin3* window) {
    keyGrabber_ = window;
}

KWin3* KWin3::KeyGrabber() {
    return keyGrabber_;
}
