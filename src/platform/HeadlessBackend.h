#pragma once

#include "platform/Backend.h"
#include "platform/Surface.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace quill {

class WindowSystem;

// A screen in memory: top-level windows are records with a front surface
// (what a user would see), input is injected by tests, and time moves only
// when a test moves it or the message loop waits for a timer. Every
// behaviour of the window system can be tried on it without a display.
//
// The injection calls behave like the real backend: a pointer press sends
// events to the window under the pointer until every button is up again,
// keys and text go to the window with the keyboard, a typed key gives a key
// event and (for printable keys) a text event.
//
// The device scale is a setting (1 by default), so that everything can be
// tried at 1 and at 2: the screen and window bounds stay in framework
// pixels, the front surfaces hold screen pixels.
class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(Size screen = {1920, 1080}, int deviceScale = 1);

    // ---- Backend
    [[nodiscard]] bool createWindow(WindowHandle window,
                                    const NativeWindowDescription& description) override;
    void destroyWindow(WindowHandle window) override;
    void setVisible(WindowHandle window, bool visible, bool activate) override;
    void setShowState(WindowHandle window, ShowState state) override;
    void setBounds(WindowHandle window, const Rect& screenRect) override;
    void setSizeLimits(WindowHandle window, Size minimum, Size maximum) override;
    void setTitle(WindowHandle window, std::string_view title) override;
    void raise(WindowHandle window, bool focus) override;
    void present(WindowHandle window, const Surface& back, std::span<const Rect> rects) override;
    void setCursor(CursorShape shape) override { cursor_ = shape; }
    void setMouseCapture(bool on) override { mouseCaptured_ = on; }
    [[nodiscard]] int deviceScale() override { return deviceScale_; }
    [[nodiscard]] Rect screenBounds() override { return screen_; }
    [[nodiscard]] Rect workArea() override { return screen_; }
    [[nodiscard]] uint64_t nowMs() override;
    [[nodiscard]] bool pollEvent(BackendEvent& event) override;
    bool waitEvent(int timeoutMs) override;
    void wake() override;

    // ---- time
    void advanceTime(uint64_t ms);

    // ---- mouse (screen coordinates)
    void moveMouse(Point screen);
    void pressButton(MouseButton button = MouseButton::Left);
    void releaseButton(MouseButton button = MouseButton::Left);
    void click(Point screen, MouseButton button = MouseButton::Left);
    // Notches: positive away from the user.
    void turnWheel(int notches, int horizontalNotches = 0);
    [[nodiscard]] Point mousePosition() const { return mouse_; }

    // ---- keyboard
    void keyDown(int virtualKey, bool repeat = false);
    void keyUp(int virtualKey);
    void typeText(std::string_view utf8);
    // Down, the text it types (if any), up.
    void typeKey(int virtualKey, std::string_view text = {});
    // An open composition showing text with the cursor at a character.
    void compose(std::string_view utf8, int cursor);
    // The composition ends with this result (empty: cancelled).
    void commitComposition(std::string_view utf8);

    // ---- window manager
    void dropFiles(WindowHandle window, const std::vector<std::string>& paths);
    void dropText(WindowHandle window, std::string_view utf8);
    void requestClose(WindowHandle window);
    // The user moved or sized a window.
    void userMoveWindow(WindowHandle window, const Rect& screenRect);
    // The user gave the keyboard to another window (none: to another program).
    void giveFocus(WindowHandle window);
    void requestQuit();
    // Called when the message loop would wait for ever; it may inject more.
    void setIdleScript(std::function<void()> script) { idleScript_ = std::move(script); }

    // ---- what a user would see
    // A pixel of a top-level window's front surface (screen pixels: at
    // scale 1 the window's client coordinates).
    [[nodiscard]] uint32_t screenPixel(WindowHandle topLevel, Point surfacePos) const;
    // The pixel of any window at a point of its client area (framework
    // pixels), as presented: the top-left screen pixel of that point.
    [[nodiscard]] uint32_t windowPixel(const WindowSystem& system, WindowHandle window,
                                       Point clientPos) const;
    // What a top-level window shows, in screen pixels; null when unknown.
    [[nodiscard]] const Surface* frontSurface(WindowHandle topLevel) const;
    [[nodiscard]] const std::vector<std::vector<Rect>>& presentLog(WindowHandle topLevel) const;
    void clearPresentLog();
    [[nodiscard]] CursorShape cursor() const { return cursor_; }
    [[nodiscard]] bool mouseCaptured() const { return mouseCaptured_; }
    [[nodiscard]] WindowHandle keyboardWindow() const { return keyboardWindow_; }
    [[nodiscard]] bool isWindowVisible(WindowHandle window) const;
    [[nodiscard]] std::string windowTitle(WindowHandle window) const;
    [[nodiscard]] Rect windowBounds(WindowHandle window) const;

private:
    struct NativeWindow {
        NativeWindowDescription description;
        Rect bounds;
        bool visible = false;
        ShowState state = ShowState::Normal;
        Surface front;
        std::vector<std::vector<Rect>> presents;
    };

    void push(BackendEvent event);
    BackendEvent eventFor(BackendEvent::Type type, WindowHandle window) const;
    [[nodiscard]] WindowHandle windowAt(Point screen) const;
    [[nodiscard]] WindowHandle pointerWindow() const;
    [[nodiscard]] Size screenPixels(Size frameworkSize) const;
    [[nodiscard]] const NativeWindow* find(WindowHandle window) const;
    NativeWindow* find(WindowHandle window);

    Rect screen_;
    int deviceScale_ = 1;
    std::map<uint32_t, NativeWindow> windows_;
    std::vector<WindowHandle> stacking_; // back to front
    WindowHandle keyboardWindow_;
    WindowHandle pressWindow_;
    int buttonsDown_ = 0;
    Point mouse_;
    CursorShape cursor_ = CursorShape::Arrow;
    bool mouseCaptured_ = false;
    std::atomic<uint64_t> clock_{0};
    std::function<void()> idleScript_;

    mutable std::mutex mutex_;
    std::condition_variable wakeUp_;
    std::deque<BackendEvent> events_;
    bool woken_ = false;
};

} // namespace quill
