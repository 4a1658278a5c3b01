/*
 * Implements the backend entirely in memory. Windows are records keyed by handle value, each with
 * a front surface in screen pixels, and stacking_ keeps their back-to-front order for hit testing
 * and raising. Injection calls build events with eventFor, which stamps the test clock and a
 * window-relative mouse position. They then push the events onto a mutex-guarded queue, which
 * pollEvent drains and waitEvent waits on. The clock moves only through advanceTime or a waitEvent
 * with a timeout.
 */
#include "platform/HeadlessBackend.h"

#include "platform/DeviceScale.h"
#include "platform/WindowSystem.h"

#include <algorithm>
#include <chrono>

namespace quill {

namespace {

// How long a wait with nothing scripted listens for a post from another
// thread before it tells the loop that nothing can arrive.
constexpr auto QuietWait = std::chrono::milliseconds(200);

} // namespace

// The scale is clamped to 1 to 3, so 5 becomes 3; the screen rectangle starts at the origin.
HeadlessBackend::HeadlessBackend(Size screen, int deviceScale)
    : screen_{0, 0, screen.width, screen.height},
      deviceScale_(std::clamp(deviceScale, kSmallestDeviceScale, kLargestDeviceScale)) {}

// For example, 800 by 600 at scale 2 is 1600 by 1200.
Size HeadlessBackend::screenPixels(Size frameworkSize) const {
    return {frameworkSize.width * deviceScale_, frameworkSize.height * deviceScale_};
}

// Null for an unknown handle; every caller treats that as nothing to do or an empty answer.
const HeadlessBackend::NativeWindow* HeadlessBackend::find(WindowHandle window) const {
    const auto it = windows_.find(window.value);
    return it == windows_.end() ? nullptr : &it->second;
}

HeadlessBackend::NativeWindow* HeadlessBackend::find(WindowHandle window) {
    const auto it = windows_.find(window.value);
    return it == windows_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- Backend

bool HeadlessBackend::createWindow(WindowHandle window,
                                   const NativeWindowDescription& description) {
    // A new window starts hidden, with a front surface sized in screen pixels, and goes to the
    // front of the stacking order.
    NativeWindow native;
    native.description = description;
    native.bounds = description.screenRect;
    const Size size = screenPixels(description.screenRect.size());
    native.front = Surface(size.width, size.height);
    windows_[window.value] = std::move(native);
    stacking_.push_back(window);
    return true;
}

// The keyboard and press windows are cleared so that later injected input does not go to a
// destroyed handle.
void HeadlessBackend::destroyWindow(WindowHandle window) {
    windows_.erase(window.value);
    std::erase(stacking_, window);
    if (keyboardWindow_ == window)
        keyboardWindow_ = {};
    if (pressWindow_ == window)
        pressWindow_ = {};
}

// Showing a window raises it, and it takes the keyboard only when activate is set; hiding the
// keyboard window leaves no window with the keyboard.
void HeadlessBackend::setVisible(WindowHandle window, bool visible, bool activate) {
    NativeWindow* native = find(window);
    if (!native)
        return;
    native->visible = visible;
    if (visible) {
        raise(window, activate);
    } else if (keyboardWindow_ == window) {
        keyboardWindow_ = {};
    }
}

void HeadlessBackend::setShowState(WindowHandle window, ShowState state) {
    if (NativeWindow* native = find(window))
        native->state = state;
}

void HeadlessBackend::setBounds(WindowHandle window, const Rect& screenRect) {
    if (NativeWindow* native = find(window)) {
        native->bounds = screenRect;
        // The front surface follows the new size in screen pixels.
        native->front.resize(screenPixels(screenRect.size()));
    }
}

void HeadlessBackend::setSizeLimits(WindowHandle, Size, Size) {}

void HeadlessBackend::setTitle(WindowHandle window, std::string_view title) {
    if (NativeWindow* native = find(window))
        native->description.title = std::string(title);
}

void HeadlessBackend::raise(WindowHandle window, bool focus) {
    if (!find(window))
        return;
    // The end of stacking_ is the front.
    std::erase(stacking_, window);
    stacking_.push_back(window);
    // Owned windows (pop-ups, dialogs) stay above their owner.
    for (const WindowHandle other : std::vector<WindowHandle>(stacking_)) {
        const NativeWindow* owned = find(other);
        if (owned && owned->description.owner == window) {
            std::erase(stacking_, other);
            stacking_.push_back(other);
        }
    }
    if (focus)
        keyboardWindow_ = window;
}

void HeadlessBackend::present(WindowHandle window, const Surface& back,
                              std::span<const Rect> rects) {
    NativeWindow* native = find(window);
    if (!native)
        return;
    // The front surface takes the back surface's size before copying.
    if (native->front.size() != back.size())
        native->front.resize(back.size());
    // Only the listed rectangles are copied; the rest of the front keeps what was shown before.
    for (const Rect& rect : rects)
        native->front.copyFrom(back, rect);
    // Each present's rectangles are recorded as one entry for presentLog.
    native->presents.emplace_back(rects.begin(), rects.end());
}

uint64_t HeadlessBackend::nowMs() {
    return clock_;
}

bool HeadlessBackend::pollEvent(BackendEvent& event) {
    // Locked because push and wake may run on another thread.
    std::lock_guard lock(mutex_);
    if (events_.empty())
        return false;
    event = std::move(events_.front());
    events_.pop_front();
    return true;
}

// A pending event or wake-up returns at once and clears the wake flag. A timeout advances the
// clock instead of sleeping. A wait with no timeout runs the idle script and then listens for
// QuietWait, returning false if nothing came.
bool HeadlessBackend::waitEvent(int timeoutMs) {
    {
        std::lock_guard lock(mutex_);
        if (!events_.empty() || woken_) {
            woken_ = false;
            return true;
        }
    }
    if (timeoutMs >= 0) {
        // Waiting for a timer: the clock jumps to it.
        clock_ += static_cast<uint64_t>(timeoutMs);
        return true;
    }
    // Run without the mutex held, because the script may inject events and push takes the lock.
    if (idleScript_)
        idleScript_();
    std::unique_lock lock(mutex_);
    // The predicate catches events pushed before the wait began, as well as spurious wake-ups.
    wakeUp_.wait_for(lock, QuietWait, [this] { return !events_.empty() || woken_; });
    const bool arrived = !events_.empty() || woken_;
    woken_ = false;
    return arrived;
}

void HeadlessBackend::wake() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that the predicate in waitEvent sees it.
        woken_ = true;
    }
    wakeUp_.notify_one();
}

// ---------------------------------------------------------------- injection

void HeadlessBackend::push(BackendEvent event) {
    {
        std::lock_guard lock(mutex_);
        // Notifies after the lock is released.
        events_.push_back(std::move(event));
    }
    wakeUp_.notify_one();
}

BackendEvent HeadlessBackend::eventFor(BackendEvent::Type type, WindowHandle window) const {
    BackendEvent event;
    event.type = type;
    event.window = window;
    // The position is the mouse relative to the window's origin, so a mouse at (300, 200) over a
    // window at (100, 50) gives (200, 150); an unknown window keeps the default position.
    event.time = clock_;
    if (const NativeWindow* native = find(window))
        event.position = mouse_ - native->bounds.origin();
    return event;
}

WindowHandle HeadlessBackend::windowAt(Point screen) const {
    // Searches from front to back for the first visible, non-minimised window containing the
    // point.
    for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
        const NativeWindow* native = find(*it);
        if (native && native->visible && native->state != ShowState::Minimised &&
            native->bounds.contains(screen))
            return *it;
    }
    return {};
}

WindowHandle HeadlessBackend::pointerWindow() const {
    // While any button is held, pointer events go to the window pressed first, if it still exists.
    if (buttonsDown_ > 0 && find(pressWindow_))
        return pressWindow_;
    return windowAt(mouse_);
}

void HeadlessBackend::advanceTime(uint64_t ms) {
    clock_ += ms;
}

void HeadlessBackend::moveMouse(Point screen) {
    mouse_ = screen;
    // When the pointer is over no window, no event is sent.
    if (const WindowHandle window = pointerWindow())
        push(eventFor(BackendEvent::Type::MouseMove, window));
}

void HeadlessBackend::pressButton(MouseButton button) {
    // Only the first of several held buttons chooses the press window.
    if (buttonsDown_ == 0)
        pressWindow_ = windowAt(mouse_);
    ++buttonsDown_;
    if (const WindowHandle window = pointerWindow()) {
        BackendEvent event = eventFor(BackendEvent::Type::MouseButton, window);
        event.button = button;
        event.down = true;
        push(std::move(event));
    }
}

void HeadlessBackend::releaseButton(MouseButton button) {
    // The target is taken before the count drops, so a release goes to the same window as its
    // press.
    const WindowHandle window = pointerWindow();
    // An extra release cannot drive the count below zero.
    buttonsDown_ = std::max(0, buttonsDown_ - 1);
    if (buttonsDown_ == 0)
        pressWindow_ = {};
    if (window) {
        BackendEvent event = eventFor(BackendEvent::Type::MouseButton, window);
        event.button = button;
        event.down = false;
        push(std::move(event));
    }
}

void HeadlessBackend::click(Point screen, MouseButton button) {
    moveMouse(screen);
    pressButton(button);
    releaseButton(button);
}

void HeadlessBackend::turnWheel(int notches, int horizontalNotches) {
    if (const WindowHandle window = pointerWindow()) {
        BackendEvent event = eventFor(BackendEvent::Type::Wheel, window);
        event.wheelY = notches;
        event.wheelX = horizontalNotches;
        push(std::move(event));
    }
}

void HeadlessBackend::keyDown(int virtualKey, bool repeat) {
    // Key events go to the keyboard window, even when that handle is empty.
    BackendEvent event = eventFor(BackendEvent::Type::Key, keyboardWindow_);
    event.virtualKey = virtualKey;
    event.down = true;
    event.repeat = repeat;
    push(std::move(event));
}

void HeadlessBackend::keyUp(int virtualKey) {
    BackendEvent event = eventFor(BackendEvent::Type::Key, keyboardWindow_);
    event.virtualKey = virtualKey;
    event.down = false;
    push(std::move(event));
}

void HeadlessBackend::typeText(std::string_view utf8) {
    BackendEvent event = eventFor(BackendEvent::Type::Text, keyboardWindow_);
    event.text = std::string(utf8);
    push(std::move(event));
}

void HeadlessBackend::typeKey(int virtualKey, std::string_view text) {
    keyDown(virtualKey);
    // A text event is sent only for non-empty text, between the down and up events.
    if (!text.empty())
        typeText(text);
    keyUp(virtualKey);
}

void HeadlessBackend::compose(std::string_view utf8, int cursor) {
    BackendEvent event = eventFor(BackendEvent::Type::Editing, keyboardWindow_);
    event.text = std::string(utf8);
    event.cursor = cursor;
    push(std::move(event));
}

void HeadlessBackend::commitComposition(std::string_view utf8) {
    // An empty result sends an empty composition with the cursor at 0 as the cancellation;
    // otherwise the result arrives as typed text.
    if (utf8.empty())
        compose({}, 0);
    else
        typeText(utf8);
}

void HeadlessBackend::dropFiles(WindowHandle window, const std::vector<std::string>& paths) {
    // A drop is DropBegin, one DropFile per path, then DropComplete.
    push(eventFor(BackendEvent::Type::DropBegin, window));
    for (const std::string& path : paths) {
        BackendEvent event = eventFor(BackendEvent::Type::DropFile, window);
        event.text = path;
        push(std::move(event));
    }
    push(eventFor(BackendEvent::Type::DropComplete, window));
}

void HeadlessBackend::dropText(WindowHandle window, std::string_view utf8) {
    push(eventFor(BackendEvent::Type::DropBegin, window));
    BackendEvent event = eventFor(BackendEvent::Type::DropText, window);
    event.text = std::string(utf8);
    push(std::move(event));
    push(eventFor(BackendEvent::Type::DropComplete, window));
}

void HeadlessBackend::requestClose(WindowHandle window) {
    push(eventFor(BackendEvent::Type::Close, window));
}

void HeadlessBackend::userMoveWindow(WindowHandle window, const Rect& screenRect) {
    NativeWindow* native = find(window);
    if (!native)
        return;
    // Compares with the old bounds, so only what changed is reported: the same origin with a new
    // size gives only Resized.
    const Rect old = native->bounds;
    setBounds(window, screenRect);
    if (old.origin() != screenRect.origin()) {
        BackendEvent event = eventFor(BackendEvent::Type::Moved, window);
        // Moved carries the new screen origin, replacing the mouse-relative position.
        event.position = screenRect.origin();
        push(std::move(event));
    }
    if (old.size() != screenRect.size()) {
        BackendEvent event = eventFor(BackendEvent::Type::Resized, window);
        event.size = screenRect.size();
        push(std::move(event));
    }
}

void HeadlessBackend::giveFocus(WindowHandle window) {
    const WindowHandle old = keyboardWindow_;
    // FocusLost for the old window comes before FocusGained for the new one; an empty side sends
    // no event.
    keyboardWindow_ = window;
    if (old)
        push(eventFor(BackendEvent::Type::FocusLost, old));
    if (window)
        push(eventFor(BackendEvent::Type::FocusGained, window));
}

void HeadlessBackend::requestQuit() {
    // Quit belongs to no window.
    push(eventFor(BackendEvent::Type::Quit, {}));
}

// ---------------------------------------------------------------- read back

uint32_t HeadlessBackend::screenPixel(WindowHandle topLevel, Point surfacePos) const {
    const NativeWindow* native = find(topLevel);
    // 0 for an unknown window.
    return native ? native->front.pixel(surfacePos) : 0;
}

uint32_t HeadlessBackend::windowPixel(const WindowSystem& system, WindowHandle window,
                                      Point clientPos) const {
    // Client framework pixels become a top-level offset, which is then scaled. A window at (10, 5)
    // in its top level, client point (2, 3) and scale 2 give surface point (24, 16).
    const Point inTopLevel = system.originInTopLevel(window) + clientPos;
    return screenPixel(system.topLevel(window),
                       {inTopLevel.x * deviceScale_, inTopLevel.y * deviceScale_});
}

const Surface* HeadlessBackend::frontSurface(WindowHandle topLevel) const {
    const NativeWindow* native = find(topLevel);
    return native ? &native->front : nullptr;
}

const std::vector<std::vector<Rect>>& HeadlessBackend::presentLog(WindowHandle topLevel) const {
    // A static empty log, so that the returned reference stays valid for unknown windows.
    static const std::vector<std::vector<Rect>> none;
    const NativeWindow* native = find(topLevel);
    return native ? native->presents : none;
}

void HeadlessBackend::clearPresentLog() {
    for (auto& [handle, native] : windows_)
        native.presents.clear();
}

bool HeadlessBackend::isWindowVisible(WindowHandle window) const {
    const NativeWindow* native = find(window);
    return native && native->visible;
}

std::string HeadlessBackend::windowTitle(WindowHandle window) const {
    const NativeWindow* native = find(window);
    return native ? native->description.title : std::string{};
}

Rect HeadlessBackend::windowBounds(WindowHandle window) const {
    const NativeWindow* native = find(window);
    return native ? native->bounds : Rect{};
}

} // namespace quill
