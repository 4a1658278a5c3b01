#pragma once

#include "base/KStr.h"
#include "platform/Backend.h"
#include "platform/ClickTracker.h"
#include "platform/MessageQueue.h"
#include "platform/TimerTable.h"
#include "platform/WindowTree.h"
#include "platform/WindowTypes.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class WindowSystem;

// An open mouse watch (an open menu): it sees every mouse message before its
// window does, and may swallow it. It stops watching when destroyed.
class MouseWatch {
public:
    MouseWatch() = default;
    MouseWatch(const MouseWatch&) = delete;
    MouseWatch& operator=(const MouseWatch&) = delete;
    MouseWatch(MouseWatch&& other) noexcept;
    MouseWatch& operator=(MouseWatch&& other) noexcept;
    ~MouseWatch();

    [[nodiscard]] bool isActive() const { return id_ != 0; }
    void stop();

private:
    friend class WindowSystem;
    MouseWatch(WindowSystem* system, int id) : system_(system), id_(id) {}
    WindowSystem* system_ = nullptr;
    int id_ = 0;
};

// Peek without or with taking the message out of the queue.
enum class PeekMode : uint8_t { Keep, Remove };

// The window system of the user-interface thread: window classes and
// windows, the message queue, painting, input state, timers and drops. One
// exists at a time (current()); the application makes it at start-up with
// the real or the headless backend. All calls but postMessage and
// postQuitMessage belong on the thread that made it.
class WindowSystem {
public:
    explicit WindowSystem(std::unique_ptr<Backend> backend);
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;
    ~WindowSystem();

    // The live window system, or null.
    static WindowSystem* current();
    [[nodiscard]] Backend& backend() { return *backend_; }

    // ---- window classes
    // False when the name is empty, taken or the procedure missing.
    bool registerClass(const WindowClass& windowClass);
    [[nodiscard]] const WindowClass* findClass(std::string_view name) const;

    // ---- windows
    // Sends Create (answer -1 to refuse), Move and Size, and shows the window
    // when asked. None when the class or the parent of a child is missing.
    [[nodiscard]] WindowHandle createWindow(const WindowCreation& creation);
    // Destroys owned top-levels, then the children, then the window, sending
    // Destroy to each.
    bool destroyWindow(WindowHandle window);
    [[nodiscard]] bool isWindow(WindowHandle window) const;

    void setSlot(WindowHandle window, void* object);
    [[nodiscard]] void* slot(WindowHandle window) const;
    [[nodiscard]] WindowKind kind(WindowHandle window) const;
    // Changes between kinds of one family (child or top-level); false otherwise.
    bool setKind(WindowHandle window, WindowKind kind);
    [[nodiscard]] int id(WindowHandle window) const;
    [[nodiscard]] WindowHandle parent(WindowHandle window) const;
    [[nodiscard]] WindowHandle owner(WindowHandle window) const;
    [[nodiscard]] WindowHandle topLevel(WindowHandle window) const;
    // Back to front.
    [[nodiscard]] std::vector<WindowHandle> children(WindowHandle window) const;
    [[nodiscard]] std::vector<WindowHandle> topLevelWindows() const;

    bool setTitle(WindowHandle window, std::string_view utf8);
    bool setTitle(WindowHandle window, const char* utf8) {
        return setTitle(window, std::string_view(utf8 ? utf8 : ""));
    }
    bool setTitle(WindowHandle window, const KStr& title) {
        return setTitle(window, title.ToUtf8());
    }
    [[nodiscard]] std::string title(WindowHandle window) const;

    bool setProperty(WindowHandle window, std::string_view name, intptr_t value);
    // The value, or 0 when the window has no such property.
    [[nodiscard]] intptr_t property(WindowHandle window, std::string_view name) const;
    intptr_t removeProperty(WindowHandle window, std::string_view name);

    // Returns whether the window was visible before.
    bool showWindow(WindowHandle window, ShowCommand command);
    // Visible itself (not looking at the parents).
    [[nodiscard]] bool isVisible(WindowHandle window) const;
    // Visible with every ancestor and not minimised: it can be seen.
    [[nodiscard]] bool isShown(WindowHandle window) const;
    // Returns whether the window was disabled before. Sends Enable on a change.
    bool enableWindow(WindowHandle window, bool enable);
    [[nodiscard]] bool isEnabled(WindowHandle window) const;
    [[nodiscard]] bool isMinimised(WindowHandle window) const;
    [[nodiscard]] bool isMaximised(WindowHandle window) const;

    // Moves and sizes: rect relative to the parent's client area (children)
    // or the screen (top-levels). What changes is repainted soon.
    bool moveWindow(WindowHandle window, const Rect& rect);
    // The window on the screen, and its client area (origin 0, 0).
    [[nodiscard]] Rect windowRect(WindowHandle window) const;
    [[nodiscard]] Rect clientRect(WindowHandle window) const;
    [[nodiscard]] Rect rectInParent(WindowHandle window) const;
    [[nodiscard]] Point clientToScreen(WindowHandle window, Point client) const;
    [[nodiscard]] Point screenToClient(WindowHandle window, Point screen) const;
    // The window's client origin in its top-level's back surface.
    [[nodiscard]] Point originInTopLevel(WindowHandle window) const;
    [[nodiscard]] std::optional<Placement> placement(WindowHandle window) const;
    bool setPlacement(WindowHandle window, const Placement& placement);
    // Raises the window above its siblings, and its top-level above the other
    // windows, and activates that top-level.
    bool bringToFront(WindowHandle window);
    // The shown window under a screen point, or none.
    [[nodiscard]] WindowHandle windowFromPoint(Point screen) const;

    // ---- messages
    intptr_t sendMessage(WindowHandle window, msg::Id message, uintptr_t wParam = 0,
                         intptr_t lParam = 0);
    // Queues a message; safe from any thread. A message for a window that is
    // gone by the time it is taken is dropped.
    bool postMessage(WindowHandle window, msg::Id message, uintptr_t wParam = 0,
                     intptr_t lParam = 0);
    // The loop's getMessage returns false with this exit code once the
    // messages already posted are handled. Safe from any thread.
    void postQuitMessage(int exitCode);
    // Waits for the next message; false (and a Quit message) when the loop
    // is to end.
    bool getMessage(Message& message);
    // The next message if there is one, without waiting.
    bool peekMessage(Message& message, PeekMode mode);
    // Adds the control characters of Backspace, Tab, Enter and Esc as the
    // system does. True when a character was queued.
    bool translateMessage(const Message& message);
    intptr_t dispatchMessage(const Message& message);
    // The system's handling of a message the window does not handle itself.
    intptr_t defaultProcedure(WindowHandle window, msg::Id message, uintptr_t wParam,
                              intptr_t lParam);
    // Sends SystemColourChange to every top-level window.
    void broadcastSystemColourChange();
    // Sends PaletteChanged to every top-level window but the one that caused it.
    void broadcastPaletteChanged(WindowHandle causedBy);

    // ---- painting
    // Marks a client rectangle (or the whole client area) to paint soon.
    bool invalidateRect(WindowHandle window, const std::optional<Rect>& rect, bool erase);
    bool validateRect(WindowHandle window, const std::optional<Rect>& rect);
    // The bounds of the invalid area in client coordinates; false when valid.
    bool updateRect(WindowHandle window, Rect& rect) const;
    // Paints now: the window and its descendants that are invalid, then
    // presents what changed.
    bool updateWindow(WindowHandle window);
    // Inside a Paint message: where to draw and what to repaint. Sends
    // EraseBackground first when asked for. Validates the window.
    DrawTarget beginPaint(WindowHandle window);
    void endPaint(WindowHandle window, const DrawTarget& target);
    // Outside painting: the whole visible part of the window.
    DrawTarget drawTarget(WindowHandle window);
    // Something was drawn outside painting: show it at the next present.
    void markDrawn(WindowHandle window, const Rect& clientRect);
    // Shows every rectangle waiting to be presented.
    void presentPending();

    // ---- input state
    // Returns the window that had the capture.
    WindowHandle setCapture(WindowHandle window);
    bool releaseCapture();
    [[nodiscard]] WindowHandle capture() const { return capture_; }
    // Returns the window that had the focus; none when refused (a pop-up,
    // a disabled or hidden window).
    WindowHandle setFocus(WindowHandle window);
    [[nodiscard]] WindowHandle focus() const { return focus_; }
    [[nodiscard]] WindowHandle activeWindow() const { return active_; }
    bool setActiveWindow(WindowHandle window);
    // The state of a key when the message being handled was queued: bit 15
    // set while down, bit 0 the toggle (caps lock and the like).
    [[nodiscard]] int16_t keyState(int virtualKey) const;
    // The state right now.
    [[nodiscard]] int16_t asyncKeyState(int virtualKey) const;
    [[nodiscard]] Point cursorPos() const { return cursorScreen_; }
    void setCursor(CursorShape shape);
    [[nodiscard]] CursorShape cursor() const { return cursor_; }
    // The text of the composition result while its message is handled.
    [[nodiscard]] const std::string& compositionResult() const { return compositionResult_; }
    [[nodiscard]] int keyboardLanguage() const { return keyboardLanguage_; }

    // ---- timers
    bool setTimer(WindowHandle window, uintptr_t id, uint32_t periodMs);
    bool killTimer(WindowHandle window, uintptr_t id);

    // ---- drops
    bool registerDropTarget(WindowHandle window);
    bool revokeDropTarget(WindowHandle window);
    // The data of the drop being delivered, or null outside a drop message.
    [[nodiscard]] const DropData* currentDrop() const { return currentDrop_; }

    // ---- mouse watch
    [[nodiscard]] MouseWatch watchMouse(std::function<bool(const MouseWatchEvent&)> watcher);

    // ---- screen and clock
    // Screen pixels per framework pixel each way (1, 2 or 3), fixed for the
    // window system's life. Window rectangles and mouse positions are in
    // framework pixels; back surfaces, draw targets and the drawing
    // contexts over them work in screen pixels.
    [[nodiscard]] int deviceScale() const { return deviceScale_; }
    // A size in framework pixels as screen pixels.
    [[nodiscard]] Size screenSize(Size frameworkSize) const;
    [[nodiscard]] Rect screenRect() const;
    [[nodiscard]] Rect workArea() const;
    [[nodiscard]] int systemMetric(int id) const;
    [[nodiscard]] uint64_t now() const;

    // Turns every waiting backend event into messages.
    void pumpBackend();

private:
    friend class MouseWatch;

    // windows
    WindowRecord* record(WindowHandle window) { return tree_.find(window); }
    const WindowRecord* record(WindowHandle window) const { return tree_.find(window); }
    void applyRect(WindowRecord& window, const Rect& rect, bool fromBackend);
    MinMaxInfo queryMinMax(WindowHandle window);
    [[nodiscard]] Size limitTopLevelSize(Size size) const;
    void setShowState(WindowRecord& window, ShowState state);
    void hideWindow(WindowRecord& window);
    void forgetInputStateIn(WindowHandle root);
    void activateSomeOtherThan(WindowHandle leaving);
    void activate(WindowHandle window, uint32_t how, bool fromBackend);
    void deactivate();
    WindowHandle changeFocus(WindowHandle window);

    // messages
    bool takeMessage(Message& message, bool remove);
    bool nextPaint(Message& message);
    bool nextTimer(Message& message, bool remove);
    void noteRemoved(const Message& message);
    bool watcherSwallows(const Message& message);
    Message makeMessage(WindowHandle window, msg::Id id, uintptr_t wParam, intptr_t lParam) const;
    void stopWatch(int id);

    // input (WindowSystemInput.cpp)
    void handleEvent(const BackendEvent& event);
    // Notes where the pointer is over a top-level window; false (nothing
    // noted) when the event names no top-level window.
    bool notePointer(const BackendEvent& event);
    void handleMouseMove(const BackendEvent& event);
    void handleMouseButton(const BackendEvent& event);
    void handleWheel(const BackendEvent& event);
    void handleKey(const BackendEvent& event);
    void handleText(const BackendEvent& event);
    void handleEditing(const BackendEvent& event);
    void handleDropComplete(const BackendEvent& event);
    void handleFocusGained(WindowHandle window);
    void handleShowState(WindowHandle window, ShowState state);
    void handleSessionEnd();
    WindowHandle mouseTarget(WindowHandle topLevel, Point clientPos) const;
    WindowHandle keyboardTarget() const;
    uint32_t mouseKeys() const;
    void sendParentNotify(WindowHandle child, msg::Id buttonMessage, Point screenPos);
    void postToWindow(WindowHandle window, msg::Id id, uintptr_t wParam, intptr_t lParam);

    // painting (WindowSystemPaint.cpp)
    void addInvalid(WindowRecord& window, const Rect& clientRect, bool erase);
    void invalidateArea(WindowHandle topLevel, const Rect& surfaceRect);
    // Marks what a child window covers on its top-level surface for repainting.
    void invalidateUnder(const WindowRecord& child);
    // Every visible window of the tree, whole, with erase.
    void invalidateTree(WindowHandle root);
    // surfaceRect in the back surface's (screen) pixels.
    void queuePresent(WindowHandle topLevel, const Rect& surfaceRect);
    void toScreenPixels(DrawTarget& target) const;
    void paintNow(WindowHandle window);

    std::unique_ptr<Backend> backend_;
    int deviceScale_ = 1;
    WindowTree tree_;
    std::map<std::string, std::unique_ptr<WindowClass>, std::less<>> classes_;
    MessageQueue queue_;
    TimerTable timers_;
    ClickTracker clicks_;
    uint32_t nextHandle_ = 1;

    std::mutex quitMutex_;
    bool quitRequested_ = false;
    int quitCode_ = 0;

    WindowHandle capture_;
    WindowHandle focus_;
    WindowHandle active_;
    CursorShape cursor_ = CursorShape::Arrow;
    Point cursorScreen_;
    WindowHandle pointerTopLevel_;
    // A focus loss waits for the end of the pump: when one of our own
    // windows gains the focus in the same batch, nothing was lost.
    bool focusLossPending_ = false;
    Point pointerClient_;

    // Physical state (at the backend) and the state as of the message being
    // handled; bit 0x80 down, 0x01 toggled.
    std::array<uint8_t, 256> physicalKeys_{};
    std::array<uint8_t, 256> messageKeys_{};
    uint32_t lastKeyData_ = 0;
    // The time of the backend event being turned into messages.
    uint64_t eventTime_ = 0;

    bool composing_ = false;
    std::deque<std::string> pendingResults_;
    std::string compositionResult_;
    int keyboardLanguage_ = 0;

    DropData incomingDrop_;
    WindowHandle dropWindow_;
    const DropData* currentDrop_ = nullptr;
    // The target an EraseBackground being sent points to: the default
    // erase trusts no other address.
    const DrawTarget* erasing_ = nullptr;

    std::map<int, std::function<bool(const MouseWatchEvent&)>> watchers_;
    int nextWatchId_ = 1;
};

} // namespace quill
