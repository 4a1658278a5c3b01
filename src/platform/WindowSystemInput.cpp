// The input side of the window system: backend events become messages for
// the right window, with capture, focus, activation, double clicks,
// composition and drops kept here rather than by the backend.
#include "platform/WindowSystem.h"

#include "base/Utf8.h"
#include "platform/KeyboardLayout.h"
#include "platform/VirtualKeys.h"

#include <filesystem>

namespace quill {

namespace {

// Holds the three messages one mouse button produces, together with the virtual key whose held bit
// in physicalKeys_ tracks that button.
struct ButtonMessages {
    msg::Id down;
    msg::Id up;
    msg::Id doubleClick;
    int virtualKey;
};

// Any button other than Right or Middle falls to the default case, so an unexpected button value
// is treated as the left button.
constexpr ButtonMessages messagesOf(MouseButton button) {
    switch (button) {
    case MouseButton::Right:
        return {msg::RightButtonDown, msg::RightButtonUp, msg::RightButtonDoubleClick,
                vk::RightButton};
    case MouseButton::Middle:
        return {msg::MiddleButtonDown, msg::MiddleButtonUp, msg::MiddleButtonDoubleClick,
                vk::MiddleButton};
    default:
        return {msg::LeftButtonDown, msg::LeftButtonUp, msg::LeftButtonDoubleClick, vk::LeftButton};
    }
}

// Resolves a dropped file name against the current directory; if the filesystem reports an error,
// the name is kept as given rather than dropped.
std::string absolutePath(const std::string& name) {
    std::error_code error;
    const auto path = std::filesystem::absolute(name, error);
    return error ? name : path.string();
}

} // namespace

// Input is given to a window when it is read, one event at a time, so that
// what the handling of one message changes (capture, focus, a hidden or
// disabled window) decides where the next goes. Only a run of mouse moves is
// read ahead, so that they merge into the last one and a slow window does
// not fall behind the pointer.
void WindowSystem::pumpBackend() {
    // Reused for every poll; handleEvent only reads it, by reference.
    BackendEvent event;
    // Reading continues only while nothing but a mouse move is queued. As soon as any other
    // message is waiting, the pump stops, so that message is handed out before the next event is
    // read.
    while (queue_.isEmpty() || queue_.holdsOnlyAMouseMove()) {
        // When the backend runs dry, a focus loss noted earlier takes effect. A FocusGained read
        // in the same burst clears the flag first, so moving focus between this program's own
        // windows never deactivates it in between.
        if (!backend_->pollEvent(event)) {
            if (focusLossPending_) {
                focusLossPending_ = false;
                deactivate();
            }
            return;
        }
        // Every message posted through postToWindow while this event is handled carries the
        // backend's event time, not the time it is taken.
        eventTime_ = event.time;
        handleEvent(event);
    }
}

void WindowSystem::handleEvent(const BackendEvent& event) {
    using Type = BackendEvent::Type;
    // Null for a window this system does not know; each case that uses it checks first.
    WindowRecord* top = record(event.window);
    switch (event.type) {
    case Type::MouseMove:
        handleMouseMove(event);
        break;
    case Type::MouseButton:
        handleMouseButton(event);
        break;
    case Type::Wheel:
        handleWheel(event);
        break;
    case Type::Key:
        handleKey(event);
        break;
    case Type::Text:
        handleText(event);
        break;
    case Type::Editing:
        handleEditing(event);
        break;
    case Type::DropBegin:
        // A new drop discards anything collected before and remembers the window it started over.
        incomingDrop_ = {};
        dropWindow_ = event.window;
        break;
    case Type::DropFile:
        // Pieces can arrive without a DropBegin; the first piece's window then stands as the drop
        // window. Empty names are skipped.
        if (!dropWindow_)
            dropWindow_ = event.window;
        if (!event.text.empty())
            incomingDrop_.files.push_back(absolutePath(event.text));
        break;
    case Type::DropText:
        if (!dropWindow_)
            dropWindow_ = event.window;
        // Text pieces are joined in arrival order.
        incomingDrop_.text += event.text;
        break;
    case Type::DropComplete:
        handleDropComplete(event);
        break;
    case Type::Close:
        // The close request reaches the window only if it and every ancestor are enabled, so a
        // disabled owner of a modal window ignores it.
        if (top && tree_.isEnabledChain(event.window))
            sendMessage(event.window, msg::Close);
        break;
    case Type::Moved:
        // Only top-level windows follow backend moves and resizes, and a report equal to the
        // stored rect is ignored, so an unchanged rect produces no work.
        if (top && top->isTopLevel() && top->rect.origin() != event.position)
            applyRect(*top, Rect::fromOriginSize(event.position, top->rect.size()), true);
        break;
    case Type::Resized:
        if (top && top->isTopLevel() && top->rect.size() != event.size)
            applyRect(*top, Rect::fromOriginSize(top->rect.origin(), event.size), true);
        break;
    case Type::Exposed:
        // An exposed top level has its back buffer presented again over its whole bounds.
        if (top && top->isTopLevel())
            queuePresent(event.window, top->back.bounds());
        break;
    case Type::FocusGained:
        handleFocusGained(event.window);
        break;
    case Type::FocusLost:
        // Only the active window's loss counts, and only as a pending flag that pumpBackend acts
        // on once the backend has no more events.
        if (active_ && active_ == event.window)
            focusLossPending_ = true;
        break;
    case Type::Minimised:
        handleShowState(event.window, ShowState::Minimised);
        break;
    case Type::Maximised:
        handleShowState(event.window, ShowState::Maximised);
        break;
    case Type::Restored:
        handleShowState(event.window, ShowState::Normal);
        break;
    case Type::KeymapChanged:
        // The language is re-read and stored even when there is no keyboard target; a target
        // receives it as lParam.
        keyboardLanguage_ = currentKeyboardLanguage();
        if (const WindowHandle target = keyboardTarget())
            postToWindow(target, msg::InputLanguageChange, 0, keyboardLanguage_);
        break;
    case Type::Quit:
        // A backend quit goes through the end-of-session query, so any top-level window can veto
        // it.
        handleSessionEnd();
        break;
    }
}

// ---------------------------------------------------------------- mouse

WindowHandle WindowSystem::mouseTarget(WindowHandle topLevel, Point clientPos) const {
    // Capture beats hit testing, even when the pointer is over another window; a capture handle
    // whose window is gone is ignored.
    if (capture_ && record(capture_))
        return capture_;
    // A hidden top-level window gets no mouse input.
    if (!tree_.isShown(topLevel))
        return {};
    return tree_.hitTest(topLevel, clientPos);
}

uint32_t WindowSystem::mouseKeys() const {
    uint32_t keys = 0;
    // Bit 0x80 is the held bit. These flags come from the backend's state as it is now, not the
    // state at the time a message is taken.
    if (physicalKeys_[vk::LeftButton] & 0x80)
        keys |= mouse_keys::Left;
    if (physicalKeys_[vk::RightButton] & 0x80)
        keys |= mouse_keys::Right;
    if (physicalKeys_[vk::MiddleButton] & 0x80)
        keys |= mouse_keys::Middle;
    if (physicalKeys_[vk::Shift] & 0x80)
        keys |= mouse_keys::Shift;
    if (physicalKeys_[vk::Control] & 0x80)
        keys |= mouse_keys::Control;
    return keys;
}

bool WindowSystem::notePointer(const BackendEvent& event) {
    const WindowRecord* top = record(event.window);
    // Events for unknown or child windows are dropped before any pointer state changes.
    if (!top || !top->isTopLevel())
        return false;
    // Position is relative to the top level's rect origin; for example, origin (100,50) and
    // position (10,20) give screen (110,70).
    cursorScreen_ = top->rect.origin() + event.position;
    pointerTopLevel_ = event.window;
    pointerClient_ = event.position;
    return true;
}

void WindowSystem::handleMouseMove(const BackendEvent& event) {
    if (!notePointer(event))
        return;
    const WindowHandle target = mouseTarget(event.window, event.position);
    if (!target || !tree_.isEnabledChain(target))
        return;
    // With no capture, the target is asked synchronously to set the cursor. HitClient is the low
    // word of lParam, which is what defaultProcedure tests.
    if (!capture_)
        sendMessage(target, msg::SetCursor, target.asParam(),
                    static_cast<intptr_t>(packWords(HitClient, msg::MouseMove)));
    // The SetCursor handler may have destroyed the target.
    if (!record(target))
        return;
    // Coordinates are recomputed into the target's client space; under capture, they can fall
    // outside it.
    Message move = makeMessage(target, msg::MouseMove, mouseKeys(),
                               packPoint(screenToClient(target, cursorScreen_)));
    move.time = eventTime_;
    queue_.postMouseMove(move);
}

void WindowSystem::handleMouseButton(const BackendEvent& event) {
    if (!notePointer(event))
        return;
    const ButtonMessages messages = messagesOf(event.button);
    // The held bit changes before any target check, so the state stays right even when the press
    // itself is dropped.
    if (event.down)
        physicalKeys_[messages.virtualKey] |= 0x80;
    else
        physicalKeys_[messages.virtualKey] &= 0x7F;

    const WindowHandle target = mouseTarget(event.window, event.position);
    if (!target)
        return;
    const WindowHandle targetTop = tree_.topLevelOf(target);
    if (!tree_.isEnabledChain(target)) {
        // A click on the disabled owner of a modal window brings that window up.
        if (event.down && !tree_.isEnabledChain(targetTop)) {
            // Scans from the end of the list and raises the first visible, enabled, non-popup top
            // level owned by the clicked one.
            const auto& tops = tree_.topLevels();
            for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
                const WindowRecord* owned = record(*it);
                if (owned && owned->owner == targetTop && owned->visible && owned->enabled &&
                    owned->kind != WindowKind::Popup) {
                    bringToFront(*it);
                    break;
                }
            }
        }
        return;
    }
    // Every message caused by this press uses this one screen point.
    const Point screen = cursorScreen_;
    // A release is posted directly: no activation, no parent notification and no double-click
    // check.
    if (!event.down) {
        postToWindow(target, messages.up, mouseKeys(), packPoint(screenToClient(target, screen)));
        return;
    }
    // Activation is negotiated only without capture and only when the click lands in a top level
    // that is not already active.
    if (!capture_ && active_ != targetTop) {
        const intptr_t answer =
            sendMessage(target, msg::MouseActivate, static_cast<uintptr_t>(targetTop.value),
                        static_cast<intptr_t>(packWords(HitClient, messages.down)));
        // The MouseActivate handler may destroy the target, so it is looked up again before use.
        if (!record(target))
            return;
        // Both Activate answers activate the window; the two Eat answers then drop the click
        // altogether.
        const bool activateIt =
            answer == mouse_activate::Activate || answer == mouse_activate::ActivateAndEat;
        // A pop-up never becomes the active window through a click.
        if (activateIt && record(targetTop)->kind != WindowKind::Popup)
            activate(targetTop, activate_kind::ClickActive, false);
        if (answer == mouse_activate::ActivateAndEat ||
            answer == mouse_activate::NoActivateAndEat || !record(target))
            return;
    }
    // Ancestors hear of the press before the button message itself is posted.
    sendParentNotify(target, messages.down, screen);
    if (!record(target))
        return;
    const WindowRecord* r = record(target);
    // Only classes that opt in get double clicks. Any other press resets the click tracker, so a
    // click in between breaks up a pair.
    const bool acceptsDouble = r->windowClass && r->windowClass->doubleClicks;
    bool isDouble = false;
    if (acceptsDouble)
        isDouble = clicks_.press(target, event.button, screen, event.time);
    else
        clicks_.forget();
    // A detected double click replaces the down message; it is not sent in addition to it.
    postToWindow(target, isDouble ? messages.doubleClick : messages.down, mouseKeys(),
                 packPoint(screenToClient(target, screen)));
}

// Every ancestor of a clicked child hears of the click, in its own client
// coordinates, up to the first window that is not a child.
void WindowSystem::sendParentNotify(WindowHandle child, msg::Id buttonMessage, Point screenPos) {
    WindowHandle current = child;
    // Climbs while the current window is a child, so the top level that parents the last child is
    // notified too; a missing record ends the walk.
    for (const WindowRecord* r = record(current); r && !r->isTopLevel(); r = record(current)) {
        const WindowHandle parentHandle = r->parent;
        if (!record(parentHandle))
            return;
        // The button message goes in one word of wParam, with zero in the other.
        sendMessage(parentHandle, msg::ParentNotify, packWords(buttonMessage, 0),
                    packPoint(screenToClient(parentHandle, screenPos)));
        current = parentHandle;
    }
}

void WindowSystem::handleWheel(const BackendEvent& event) {
    if (!notePointer(event))
        return;
    const WindowHandle target = mouseTarget(event.window, event.position);
    if (!target || !tree_.isEnabledChain(target))
        return;
    // Vertical and horizontal steps are posted separately, each only if nonzero and scaled by
    // WheelNotch. Unlike button messages, the position here is in screen coordinates.
    if (event.wheelY != 0)
        postToWindow(target, msg::MouseWheel, packWheel(mouseKeys(), event.wheelY * WheelNotch),
                     packPoint(cursorScreen_));
    if (event.wheelX != 0)
        postToWindow(target, msg::MouseHorizontalWheel,
                     packWheel(mouseKeys(), event.wheelX * WheelNotch), packPoint(cursorScreen_));
}

// ---------------------------------------------------------------- keyboard

WindowHandle WindowSystem::keyboardTarget() const {
    // Focus is preferred, then the active window; if both are gone, the result is an empty handle.
    if (focus_ && record(focus_))
        return focus_;
    return record(active_) ? active_ : WindowHandle{};
}

void WindowSystem::handleKey(const BackendEvent& event) {
    const int key = event.virtualKey;
    // Keys outside the state table are dropped, and so is key 0.
    if (key <= 0 || key >= vk::Count)
        return;
    if (event.down) {
        // The toggle bit flips only on a fresh press, never on auto-repeat. For example: 0x00
        // becomes 0x81 on press, stays 0x81 on repeat, becomes 0x01 on release and 0x80 on the
        // next press.
        if (!(physicalKeys_[key] & 0x80))
            physicalKeys_[key] ^= 0x01;
        physicalKeys_[key] |= 0x80;
    } else {
        physicalKeys_[key] &= 0x7F;
    }
    const WindowHandle target = keyboardTarget();
    if (!target || !tree_.isEnabledChain(target))
        return;
    const bool alt = physicalKeys_[vk::Alt] & 0x80;
    const bool control = physicalKeys_[vk::Control] & 0x80;
    // The system forms go with Alt (but not Ctrl+Alt, which types) and F10;
    // releasing Alt itself is a system key too.
    const bool system = ((alt || key == vk::Alt) && !control) || key == vk::F10;
    // The fourth field is the event's repeat flag for a press and true for every release; the last
    // field is set only on release.
    const KeyData data{1, event.scanCode, alt, event.down ? event.repeat : true, !event.down};
    // Kept so that Char messages from the text event that follows carry the same key data.
    lastKeyData_ = static_cast<uint32_t>(packKeyData(data));
    const msg::Id id = event.down ? (system ? msg::SysKeyDown : msg::KeyDown)
                                  : (system ? msg::SysKeyUp : msg::KeyUp);
    postToWindow(target, id, static_cast<uintptr_t>(key), packKeyData(data));
}

void WindowSystem::handleText(const BackendEvent& event) {
    const WindowHandle target = keyboardTarget();
    if (!target || !tree_.isEnabledChain(target))
        return;
    // Text that arrives during a composition is the committed result. It is queued in
    // pendingResults_ and picked up by noteRemoved when the ResultString message is taken; no Char
    // messages are posted for it.
    if (composing_) {
        composing_ = false;
        pendingResults_.push_back(event.text);
        postToWindow(target, msg::ImeComposition, 0, composition::ResultString);
        postToWindow(target, msg::ImeEndComposition, 0, 0);
        return;
    }
    // Alt with a letter is a command, not typing.
    if ((physicalKeys_[vk::Alt] & 0x80) && !(physicalKeys_[vk::Control] & 0x80))
        return;
    // DecodeUtf8 advances position, so each code point becomes one Char message; "é!" gives two.
    for (size_t position = 0; position < event.text.size();) {
        const char32_t code = DecodeUtf8(event.text, position);
        postToWindow(target, msg::Char, static_cast<uintptr_t>(code),
                     static_cast<intptr_t>(lastKeyData_));
    }
}

void WindowSystem::handleEditing(const BackendEvent& event) {
    const WindowHandle target = keyboardTarget();
    if (!target || !tree_.isEnabledChain(target))
        return;
    // Non-empty preedit starts a composition once, then posts one update per event. Empty preedit
    // during a composition cancels it: lParam 0, then end. The preedit text itself is not carried.
    if (!event.text.empty()) {
        if (!composing_) {
            composing_ = true;
            postToWindow(target, msg::ImeStartComposition, 0, 0);
        }
        postToWindow(target, msg::ImeComposition, 0,
                     composition::CompositionString | composition::CursorPosition);
    } else if (composing_) {
        composing_ = false;
        postToWindow(target, msg::ImeComposition, 0, 0);
        postToWindow(target, msg::ImeEndComposition, 0, 0);
    }
}

// ---------------------------------------------------------------- drops

void WindowSystem::handleDropComplete(const BackendEvent& event) {
    // Window choice, in order: the event's window, then the drop's first window, then the top
    // level last under the pointer.
    WindowHandle top = event.window ? event.window : dropWindow_;
    if (!top)
        top = pointerTopLevel_;
    // Collected data is moved out and all drop state reset before any message is sent, so a drop
    // begun during the handlers starts clean.
    DropData data = std::move(incomingDrop_);
    incomingDrop_ = {};
    dropWindow_ = {};
    const WindowRecord* t = record(top);
    if (!t || !t->isTopLevel() || (data.files.empty() && data.text.empty()))
        return;
    // The backend gives no drop position: the pointer's last place in that
    // window stands for it.
    const Point client = pointerTopLevel_ == top ? pointerClient_ : Point{};
    // A hidden top level is not hit-tested; the top level itself stands in.
    WindowHandle target = tree_.isShown(top) ? tree_.hitTest(top, client) : WindowHandle{};
    if (!target)
        target = top;
    const WindowRecord* r = record(target);
    // Climbs to the nearest window marked as a drop target; if there is none, the drop is ignored.
    while (r && !r->dropTarget)
        r = record(r->parent);
    if (!r || !tree_.isEnabledChain(r->handle))
        return;
    target = r->handle;
    const Point screen = t->rect.origin() + client;
    const intptr_t position = packPoint(screenToClient(target, screen));
    // currentDrop_ points at this local data only while the two messages below are sent.
    currentDrop_ = &data;
    // The DropEnter answer decides whether Drop or DropLeave follows; the target is checked again
    // in between.
    const intptr_t accepted = sendMessage(target, msg::DropEnter, mouseKeys(), position);
    if (record(target))
        sendMessage(target, accepted ? msg::Drop : msg::DropLeave, mouseKeys(), position);
    currentDrop_ = nullptr;
}

// ---------------------------------------------------------------- windows

void WindowSystem::handleFocusGained(WindowHandle window) {
    const WindowRecord* r = record(window);
    if (!r || !r->isTopLevel())
        return;
    if (r->kind == WindowKind::Popup) {
        // A pop-up took the keyboard when it was shown: give it back. Its
        // owner stays the active window all along.
        if (record(r->owner)) {
            // The owner is raised, and if it is already active, a pending focus loss is cancelled.
            backend_->raise(r->owner, true);
            if (active_ == r->owner)
                focusLossPending_ = false;
        }
        return;
    }
    // Any focus gain by a non-popup window cancels a pending loss, even for a disabled one.
    focusLossPending_ = false;
    // A disabled window cannot be activated; its first visible, enabled, non-popup owned window is
    // raised instead. This scan runs from the front of the list.
    if (!r->enabled) {
        for (const WindowHandle other : tree_.topLevels()) {
            const WindowRecord* owned = record(other);
            if (owned && owned->owner == window && owned->visible && owned->enabled &&
                owned->kind != WindowKind::Popup) {
                bringToFront(other);
                return;
            }
        }
        return;
    }
    activate(window, activate_kind::Active, true);
}

void WindowSystem::handleShowState(WindowHandle window, ShowState state) {
    WindowRecord* r = record(window);
    // A repeated report of the same state is ignored.
    if (!r || !r->isTopLevel() || r->showState == state)
        return;
    r->showState = state;
    // Minimising sends a zero size, deactivates the window if it was active, and invalidates
    // nothing.
    if (state == ShowState::Minimised) {
        sendMessage(window, msg::Size, size_kind::Minimised, 0);
        if (active_ == window)
            deactivate();
        return;
    }
    // Maximising and restoring send the current size and invalidate the whole tree.
    sendMessage(window, msg::Size,
                state == ShowState::Maximised ? size_kind::Maximised : size_kind::Restored,
                packSize(r->rect.size()));
    invalidateTree(window);
}

// The session ends (a signal): every top-level window is asked; when all
// agree, the loop is told to quit.
void WindowSystem::handleSessionEnd() {
    // Iterates over a copy, since handlers may create or destroy top levels. The first window that
    // answers 0 vetoes the quit.
    for (WindowHandle top : std::vector<WindowHandle>(tree_.topLevels()))
        if (record(top) && sendMessage(top, msg::QueryEndSession) == 0)
            return;
    postQuitMessage(0);
}

} // namespace quill
