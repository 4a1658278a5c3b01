// The message side of the window system: sending, posting, the order in
// which getMessage hands messages out, dispatch and the default handling.
#include "platform/WindowSystem.h"

#include "platform/VirtualKeys.h"

#include <cstdio>

namespace quill {

namespace {

// Relies on the mouse message ids being contiguous from MouseMove to MouseHorizontalWheel; only
// ids in this range pass through the watchers.
bool isMouseMessage(msg::Id id) {
    return id >= msg::MouseMove && id <= msg::MouseHorizontalWheel;
}

} // namespace

Message WindowSystem::makeMessage(WindowHandle window, msg::Id id, uintptr_t wParam,
                                  intptr_t lParam) const {
    // Takes the time from the backend clock and the current pointer position; postToWindow then
    // replaces the time.
    return Message{window, id, wParam, lParam, backend_->nowMs(), cursorScreen_};
}

intptr_t WindowSystem::sendMessage(WindowHandle window, msg::Id message, uintptr_t wParam,
                                   intptr_t lParam) {
    // Returns 0 for an unknown window, and no procedure runs.
    const WindowRecord* r = record(window);
    if (!r)
        return 0;
    // A class without a procedure gets the default handling.
    const WindowProcedure procedure = r->windowClass ? r->windowClass->procedure : nullptr;
    if (!procedure)
        return defaultProcedure(window, message, wParam, lParam);
    return procedure(window, message, wParam, lParam);
}

bool WindowSystem::postMessage(WindowHandle window, msg::Id message, uintptr_t wParam,
                               intptr_t lParam) {
    // Other threads post too: nothing of the user-interface thread's state
    // is read here (no window lookup, no pointer position); a message for a
    // window that is gone is dropped when it is taken.
    queue_.post(Message{window, message, wParam, lParam, backend_->nowMs(), {}});
    // Wakes the backend so a blocked waitEvent returns and the loop sees the message.
    backend_->wake();
    return true;
}

void WindowSystem::postToWindow(WindowHandle window, msg::Id id, uintptr_t wParam,
                                intptr_t lParam) {
    Message message = makeMessage(window, id, wParam, lParam);
    // Takes the time of the backend event being handled.
    message.time = eventTime_;
    queue_.post(message);
}

void WindowSystem::postQuitMessage(int exitCode) {
    {
        std::lock_guard lock(quitMutex_);
        quitRequested_ = true;
        quitCode_ = exitCode;
    }
    backend_->wake();
}

// The order of the system: posted messages and input, then the quit request,
// then painting, then timers.
bool WindowSystem::takeMessage(Message& message, bool remove) {
    for (;;) {
        // Pumping first lets newly read input join the queue before anything is taken.
        pumpBackend();
        if (!queue_.take(message, remove))
            break;
        // Messages for destroyed windows are discarded; a peek that left such a message queued
        // removes it explicitly.
        if (message.window && !record(message.window)) {
            if (!remove)
                queue_.take(message, true);
            continue;
        }
        // A peek returns before the watchers and key state run, so both happen exactly once, when
        // the message is removed.
        if (!remove)
            return true;
        // A mouse message swallowed by a watcher is never seen by the caller and leaves the key
        // state untouched.
        if (isMouseMessage(message.id) && watcherSwallows(message))
            continue;
        noteRemoved(message);
        return true;
    }
    {
        std::lock_guard lock(quitMutex_);
        if (quitRequested_) {
            // A peek leaves the flag set, so the quit is seen again until it is removed.
            if (remove)
                quitRequested_ = false;
            message = makeMessage({}, msg::Quit, static_cast<uintptr_t>(quitCode_), 0);
            return true;
        }
    }
    // Painting and timers come only when no posted message and no quit are waiting.
    if (nextPaint(message))
        return true;
    return nextTimer(message, remove);
}

bool WindowSystem::watcherSwallows(const Message& message) {
    if (watchers_.empty())
        return false;
    const MouseWatchEvent event{message.id, message.window, message.cursor};
    // A watcher may stop itself (or others) while it runs.
    std::vector<int> ids;
    for (const auto& [watchId, watcher] : watchers_)
        ids.push_back(watchId);
    for (int watchId : ids) {
        const auto it = watchers_.find(watchId);
        if (it == watchers_.end())
            continue;
        const auto watcher = it->second;
        if (watcher(event))
            return true;
    }
    return false;
}

// Key and button state follow the messages as they are taken, so that a
// handler reads the state of the moment its message was made.
void WindowSystem::noteRemoved(const Message& message) {
    const auto press = [this](int key) {
        if (!(messageKeys_[key] & 0x80))
            messageKeys_[key] ^= 0x01;
        messageKeys_[key] |= 0x80;
    };
    const auto release = [this](int key) { messageKeys_[key] &= 0x7F; };
    // For key messages, the low byte of wParam is the virtual key.
    const int key = static_cast<int>(message.wParam & 0xFF);
    switch (message.id) {
    case msg::KeyDown:
    // Mirrors handleKey's held and toggle bits, but in messageKeys_.
    case msg::SysKeyDown:
        press(key);
        break;
    case msg::KeyUp:
    case msg::SysKeyUp:
        release(key);
        break;
    case msg::LeftButtonDown:
    // A double click counts as a press of the button.
    case msg::LeftButtonDoubleClick:
        press(vk::LeftButton);
        break;
    case msg::LeftButtonUp:
        release(vk::LeftButton);
        break;
    case msg::RightButtonDown:
    case msg::RightButtonDoubleClick:
        press(vk::RightButton);
        break;
    case msg::RightButtonUp:
        release(vk::RightButton);
        break;
    case msg::MiddleButtonDown:
    case msg::MiddleButtonDoubleClick:
        press(vk::MiddleButton);
        break;
    case msg::MiddleButtonUp:
        release(vk::MiddleButton);
        break;
    case msg::ImeComposition:
        // Results are handed over in the order they were committed; compositionResult_ holds the
        // latest one.
        if ((static_cast<uint32_t>(message.lParam) & composition::ResultString) &&
            !pendingResults_.empty()) {
            compositionResult_ = std::move(pendingResults_.front());
            pendingResults_.pop_front();
        }
        break;
    default:
        break;
    }
}

bool WindowSystem::nextPaint(Message& message) {
    const auto& tops = tree_.topLevels();
    // Scans from the end of the list. Each call yields only the first shown window whose invalid
    // region is non-empty; dispatchMessage validates it, so the next call moves on.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        WindowHandle found;
        tree_.forEachInTree(*it, [&](WindowRecord& r) {
            if (!found && !r.invalid.empty() && tree_.isShown(r.handle))
                found = r.handle;
        });
        if (found) {
            message = makeMessage(found, msg::Paint, 0, 0);
            return true;
        }
    }
    return false;
}

bool WindowSystem::nextTimer(Message& message, bool remove) {
    // A peek does not consume the due timer.
    const auto tick = timers_.due(now(), remove);
    if (!tick)
        return false;
    message = makeMessage(tick->window, msg::Timer, tick->id, 0);
    return true;
}

bool WindowSystem::peekMessage(Message& message, PeekMode mode) {
    if (takeMessage(message, mode == PeekMode::Remove))
        return true;
    // With nothing to hand out, pending presentation is flushed.
    presentPending();
    return false;
}

bool WindowSystem::getMessage(Message& message) {
    for (;;) {
        // Returns false for Quit so the caller's loop ends, but the message is still filled in.
        if (takeMessage(message, true))
            return message.id != msg::Quit;
        presentPending();
        // -1 waits without limit. With a timer due at 1500 and the time now 1200, the wait is 300;
        // an overdue timer gives 0; waits are capped at 1<<30.
        int timeout = -1;
        if (const auto due = timers_.nextDue()) {
            const uint64_t current = now();
            timeout =
                *due <= current ? 0 : static_cast<int>(std::min<uint64_t>(*due - current, 1 << 30));
        }
        // A failed wait with an empty queue produces a Quit message whose wParam has all bits set.
        if (!backend_->waitEvent(timeout) && queue_.isEmpty()) {
            // Nothing can ever arrive (a headless run with nothing scripted):
            // end the loop rather than wait for ever.
            std::fputs("window system: no more input can arrive; ending the message loop\n",
                       stderr);
            message = makeMessage({}, msg::Quit, static_cast<uintptr_t>(-1), 0);
            return false;
        }
    }
}

bool WindowSystem::translateMessage(const Message& message) {
    // Only KeyDown is translated, never SysKeyDown.
    if (message.id != msg::KeyDown)
        return false;
    // Letters and other printable keys arrive as text from the backend; the
    // control characters of these four keys are made here, but not with Ctrl
    // or Alt (Ctrl+letter gives no character at all).
    const int key = static_cast<int>(message.wParam);
    if (key != vk::Backspace && key != vk::Tab && key != vk::Return && key != vk::Escape)
        return false;
    // keyState reads the state at the time the message was taken, not the physical state.
    if ((keyState(vk::Control) & 0x8000) || (keyState(vk::Alt) & 0x8000))
        return false;
    // The Char message reuses the key message's lParam; true is returned only when a Char is
    // posted.
    postToWindow(message.window, msg::Char, static_cast<uintptr_t>(vk::characterOf(key)),
                 message.lParam);
    return true;
}

intptr_t WindowSystem::dispatchMessage(const Message& message) {
    WindowRecord* r = record(message.window);
    if (!r)
        return 0;
    if (message.id != msg::Paint)
        return sendMessage(message.window, message.id, message.wParam, message.lParam);
    // The flag is cleared here and checked after the handler returns.
    r->paintBegun = false;
    const intptr_t result = sendMessage(message.window, msg::Paint, 0, 0);
    // A handler that did not paint would be asked again at once, for ever.
    if ((r = record(message.window)) && !r->paintBegun)
        validateRect(message.window, std::nullopt);
    return result;
}

intptr_t WindowSystem::defaultProcedure(WindowHandle window, msg::Id message, uintptr_t wParam,
                                        intptr_t lParam) {
    const WindowRecord* r = record(window);
    if (!r)
        return 0;
    switch (message) {
    case msg::Close:
        destroyWindow(window);
        return 0;
    case msg::EraseBackground: {
        // wParam carries a DrawTarget pointer; only the one currently recorded in erasing_ is
        // filled.
        const auto* target = reinterpret_cast<const DrawTarget*>(wParam);
        if (!target || target != erasing_ || !target->surface)
            return 0;
        // Uses the class background if there is one, otherwise the button-face system colour.
        const uint32_t colour =
            r->windowClass ? r->windowClass->background : sys_colour::value(sys_colour::ButtonFace);
        target->surface->fillRect(target->clip.bounds(), pixelFromColour(colour), target->clip);
        return 1;
    }
    case msg::Paint: {
        const DrawTarget target = beginPaint(window);
        endPaint(window, target);
        return 0;
    }
    case msg::SetCursor: {
        // The parent chain answers first, and a nonzero answer wins; otherwise the client area
        // gets the class cursor.
        if (r->parent)
            if (const intptr_t handled = sendMessage(r->parent, message, wParam, lParam))
                return handled;
        if (lowWord(static_cast<uintptr_t>(lParam)) == HitClient && r->windowClass) {
            setCursor(r->windowClass->cursor);
            return 1;
        }
        return 0;
    }
    case msg::MouseActivate: {
        // The parent chain answers first; if no ancestor gives a nonzero answer, the result is
        // Activate.
        if (r->parent)
            if (const intptr_t answer = sendMessage(r->parent, message, wParam, lParam))
                return answer;
        return mouse_activate::Activate;
    }
    case msg::SysKeyDown:
        // Alt+F4 closes the top-level window, as the system does.
        if (wParam == static_cast<uintptr_t>(vk::function(4)) && unpackKeyData(lParam).altDown)
            sendMessage(tree_.topLevelOf(window), msg::Close);
        return 0;
    case msg::QueryEndSession:
    // Agreeing by default means handleSessionEnd quits unless some procedure answers 0.
    case msg::QueryOpen:
        return 1;
    default:
        return 0;
    }
}

void WindowSystem::broadcastSystemColourChange() {
    // Iterates over a copy, since handlers may change the list of top levels.
    for (WindowHandle top : std::vector<WindowHandle>(tree_.topLevels()))
        sendMessage(top, msg::SystemColourChange);
}

void WindowSystem::broadcastPaletteChanged(WindowHandle causedBy) {
    for (WindowHandle top : std::vector<WindowHandle>(tree_.topLevels()))
        if (top != causedBy)
            sendMessage(top, msg::PaletteChanged, static_cast<uintptr_t>(causedBy.value));
}

int16_t WindowSystem::keyState(int virtualKey) const {
    if (virtualKey < 0 || virtualKey >= vk::Count)
        return 0;
    const uint8_t state = messageKeys_[virtualKey];
    // 0x8000 means held, and the low bit is the toggle; for example, state 0x81 gives 0x8001, a
    // negative int16_t.
    return static_cast<int16_t>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

int16_t WindowSystem::asyncKeyState(int virtualKey) const {
    if (virtualKey < 0 || virtualKey >= vk::Count)
        return 0;
    // Reads the physical table, and reports only the held bit, never the toggle.
    return static_cast<int16_t>((physicalKeys_[virtualKey] & 0x80) ? 0x8000 : 0);
}

} // namespace quill
