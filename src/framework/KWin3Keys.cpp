// Key events: decoding, the way an event travels, and the focus moves that
// keys make (TAB through the tab order, Alt with a key).
#include "framework/KWin3.h"

#include "base/KCharSet.h"
#include "base/KCharSetClassify.h"
#include "framework/KChildRecord.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowSystem.h"

#include <algorithm>

namespace msg = quill::msg;
namespace vk = quill::vk;

namespace {

bool isAltKey(int key) {
    return key == vk::Alt || key == vk::LeftAlt || key == vk::RightAlt;
}

bool isShiftKey(int key) {
    return key == vk::Shift || key == vk::LeftShift || key == vk::RightShift;
}

bool isControlKey(int key) {
    return key == vk::Control || key == vk::LeftControl || key == vk::RightControl;
}

bool isModifierKey(int key) {
    return isAltKey(key) || isShiftKey(key) || isControlKey(key);
}

// A window that a focus move may land on.
KWin3* focusableChild(KWin0* child) {
    // A child qualifies for a tab move or an Alt+key move only when it is a keyboard-level window
    // that is visible, enabled and flagged to take part in focus moves.
    auto* window = dynamic_cast<KWin3*>(child);
    if (!window || !window->IsVisible() || !window->IsEnabled() ||
        !(window->Flags() & win_flag::TakesPartInFocusMoves))
        return nullptr;
    return window;
}

} // namespace

intptr_t KWin3::HandleKeyMessage(const KMessage& message) {
    // An open menu takes every key, whichever window the key was for.
    KWin3* target = keyGrabber_ ? keyGrabber_ : this;
    target->DecodeKey(message);
    return 0;
}

void KWin3::DecodeKey(const KMessage& message) {
    // While the input method composes, key messages are dropped; the composed text arrives through
    // HandleComposition instead.
    if (keyState_ & key_state::Composing)
        return;
    KKeyEvent event;
    const quill::KeyData data = quill::unpackKeyData(message.lParam);
    if (quill::WindowSystem* system = System()) {
        // The high bit of a key state marks a key that is down now; Alt is also taken from the
        // message's own data below.
        if (system->keyState(vk::Shift) & 0x8000)
            event.modifiers |= KKeyEvent::kShift;
        if (system->keyState(vk::Control) & 0x8000)
            event.modifiers |= KKeyEvent::kCtrl;
        if (system->keyState(vk::Alt) & 0x8000)
            event.modifiers |= KKeyEvent::kAlt;
    }
    if (data.altDown)
        event.modifiers |= KKeyEvent::kAlt;
    event.rawKey = static_cast<uint32_t>(message.wParam);
    // Only the low byte of wParam names the key; rawKey keeps the whole value.
    const int key = static_cast<int>(message.wParam & 0xFF);
    switch (message.id) {
    case msg::KeyDown:
    case msg::SysKeyDown:
        event.kind = KKeyEvent::kKeyDown;
        // A repeat count above 1 marks a held key: a message with count 3 gives one key down
        // flagged as repeated.
        if (data.repeatCount > 1)
            event.kind |= KKeyEvent::kRepeated;
        break;
    case msg::KeyUp:
    case msg::SysKeyUp:
        event.kind = KKeyEvent::kKeyUp;
        break;
    default:
        event.kind = KKeyEvent::kCharacter;
        break;
    }
    if (event.kind == KKeyEvent::kCharacter) {
        // Character events keep a numeric character only below 0x80; a typed 0xE9 gives character
        // 0 and is carried only in text.
        event.character = event.rawKey < 0x80 ? static_cast<int32_t>(event.rawKey) : 0;
        event.text = TypedChar(event.rawKey);
    } else {
        event.virtualKey = vk::foldNumericPad(key);
        event.character = static_cast<unsigned char>(vk::characterOf(key));
    }
    OnKeyEvent(event);
    // KeyFilter sets forSystem for Alt alone and Alt+F4, so those keys also get the window
    // system's default handling after this window saw them.
    if (event.forSystem)
        DefaultProcess(message);
}

KChar KWin3::TypedChar(uint32_t codePoint) const {
    // Code points below 0x20 become Control-set characters shifted by KControl::Offset; tab (9)
    // becomes 9 plus that offset.
    if (codePoint < 0x20)
        return KChar(codePoint + KControl::Offset, KCharSet::Control);
    const uint8_t set = keyboardSet_;
    const int kind = KCharSet::Kind(set);
    // The point is encoded directly when the set's kind is 4, when kind 2 has width 4 and the
    // point is at most 0xFFFF, or when kind 2 and the point is at most 0x3FFF; 0x10000 in a kind 2
    // set of width 4 goes to ClassifyUnicode.
    const bool fits = kind == 4 ||
                      (kind == 2 && KCharSet::Width(set) == 4 && codePoint <= 0xFFFF) ||
                      (kind == 2 && codePoint <= 0x3FFF);
    if (fits)
        return KChar(KCharSet::EncodeUnicode(codePoint, set), set);
    return ClassifyUnicode(static_cast<char32_t>(codePoint), set);
}

void KWin3::OnKeyEvent(KKeyEvent& event) {
    // Only keys with a modifier held are offered to KeyPreview; when it returns true the event
    // ends here, neither filtered nor passed on.
    if (event.modifiers && KeyPreview(event))
        return;
    NoteModifier(event);
    switch (event.BaseKind()) {
    case KKeyEvent::kKeyDown:
        HandleKeyDown(event);
        break;
    case KKeyEvent::kCharacter: {
        KStr typed;
        typed.AppendChar(event.text);
        OnText(typed);
        break;
    }
    case KKeyEvent::kKeyUp:
        OnKeyUp(event);
        break;
    default:
        break;
    }
    KeyFilter(event);
    // Each window the event reaches runs this same sequence, so the event climbs the report
    // targets until one keeps its keys, a handler clears passOn, or no keyboard-level target
    // remains.
    if (event.passOn && !(keyFlags_ & key_flag::KeepsKeys))
        PassOn(event);
}

void KWin3::HandleKeyDown(KKeyEvent& event) {
    // FocusByIndex matches the virtual key against the children's focus indexes; a modifier key
    // alone or a failed match falls through to the TAB test and OnKeyDown.
    if (event.Has(KKeyEvent::kAlt) && (keyFlags_ & key_flag::AltKeyFocus) &&
        !isModifierKey(event.virtualKey) && FocusByIndex(event.virtualKey)) {
        event.passOn = false;
        return;
    }
    const bool plainTab =
        event.virtualKey == vk::Tab && !event.Has(KKeyEvent::kCtrl) && !event.Has(KKeyEvent::kAlt);
    if (plainTab && (keyFlags_ & key_flag::TabMovesFocus)) {
        // Shift+TAB moves backward (1) and TAB forward (0); TAB with Ctrl or Alt is not a tab
        // move.
        const bool moved = MoveFocus(event.Has(KKeyEvent::kShift) ? 1 : 0);
        auto* parent = dynamic_cast<KWin3*>(Parent());
        // When this window has no tab order, a keyboard-level parent moves its own focus instead;
        // only without such a parent does TAB reach OnKeyDown.
        if (moved || parent) {
            if (!moved)
                parent->PassTabToParent(event);
            event.passOn = false;
            return;
        }
    }
    OnKeyDown(event);
}

void KWin3::NoteModifier(const KKeyEvent& event) {
    if (event.BaseKind() != KKeyEvent::kKeyDown)
        return;
    uint8_t modifier = 0;
    if (isAltKey(event.virtualKey))
        modifier = key_state::Alt;
    else if (isShiftKey(event.virtualKey))
        modifier = key_state::Shift;
    else if (isControlKey(event.virtualKey))
        modifier = key_state::Ctrl;
    // Each key down replaces the remembered modifier: a modifier key sets its own bit and any
    // other key clears them all, while bits outside Modifiers, such as Composing, are kept.
    keyState_ = static_cast<uint8_t>((keyState_ & ~key_state::Modifiers) | modifier);
}

void KWin3::PassOn(KKeyEvent& event) {
    if (auto* target = dynamic_cast<KWin3*>(ReportTarget()))
        target->OnKeyEvent(event);
}

bool KWin3::KeyPreview(KKeyEvent& /*event*/) {
    return false;
}

void KWin3::PassTabToParent(KKeyEvent& event) {
    // The parent handles a copy with passOn set again, so its handling does not alter the child's
    // event, which the caller then stops.
    KKeyEvent tab = event;
    tab.passOn = true;
    OnKeyEvent(tab);
}

void KWin3::KeyFilter(KKeyEvent& event) {
    if (keyFlags_ & key_flag::PassesAltKeys)
        return;
    // Alt alone counts on key down and on key up; Alt+F4 counts only on key down.
    const bool altAlone = isAltKey(event.virtualKey) && event.BaseKind() != KKeyEvent::kCharacter;
    const bool altF4 = event.Has(KKeyEvent::kAlt) && event.virtualKey == vk::function(4) &&
                       event.BaseKind() == KKeyEvent::kKeyDown;
    if (altAlone || altF4) {
        event.passOn = false;
        event.forSystem = true;
    }
}

// ---------------------------------------------------------------- focus moves

// Position 0 stands for the window itself (before the first place and
// after the last): forward from it is place 1, backward the last place.
bool KWin3::MoveFocus(int direction) {
    KChildRecord* record = ChildRecord();
    if (!record)
        return false;
    const std::vector<int> ids = record->TabIds();
    const int count = static_cast<int>(ids.size());
    if (count == 0)
        return false;
    // Without TabOrderStops the order wraps around; with it, stepping past either end gives the
    // focus to this window itself (position 0).
    const bool wraps = !(keyFlags_ & key_flag::TabOrderStops);
    int position = std::clamp(record->tabPosition, 0, count);
    const int step = direction == 1 ? -1 : 1;
    // Direction -1 refocuses the current place; from position 0 it searches forward instead, as
    // direction 0 does.
    if (direction == -1 && position >= 1 && FocusChildAt(ids, position))
        return true;
    for (int tries = 0; tries < count; ++tries) {
        // With three places, backward from 0 goes to 3, and backward from 1 reaches 0, which wraps
        // to 3 or, when the order stops, focuses this window.
        if (position == 0 && direction == 1)
            position = count;
        else
            position += step;
        if (position < 1 || position > count) {
            if (!wraps) {
                const int oldId = focusedChildId_;
                record->tabPosition = 0;
                SetFocus();
                OnFocusMoved(oldId, 0);
                return true;
            }
            position = position < 1 ? count : 1;
        }
        if (FocusChildAt(ids, position))
            return true;
    }
    // After count tries with no focusable place the result is still true, so HandleKeyDown treats
    // the TAB as used.
    return true;
}

bool KWin3::FocusChildAt(const std::vector<int>& ids, int position) {
    // Positions are 1-based, so position 1 reads ids[0]; the callers keep position between 1 and
    // count.
    KWin3* child = focusableChild(ChildById(ids[static_cast<size_t>(position) - 1]));
    if (!child)
        return false;
    const int oldId = focusedChildId_;
    child->SetFocus();
    // The child's focus report has moved the position; it is set here too
    // for a child whose id appears more than once.
    ChildRecord()->tabPosition = position;
    OnFocusMoved(oldId, child->Id());
    return true;
}

bool KWin3::FocusByIndex(int index) {
    for (int i = 1; i <= ChildCount(); ++i) {
        KWin0* candidate = ChildAt(i);
        // Index 0 never matches, and the first visible, enabled, participating child with the
        // index wins.
        if (!candidate || candidate->FocusIndex() != index || index == 0)
            continue;
        if (KWin3* child = focusableChild(candidate)) {
            const int oldId = focusedChildId_;
            child->SetFocus();
            OnFocusMoved(oldId, child->Id());
            return true;
        }
    }
    return false;
}

void KWin3::OnChildTookFocus(KWin0& child) {
    if (KChildRecord* record = ChildRecord())
        if (const int position = record->TabPositionOf(child.Id()))
            record->tabPosition = position;
}
