#pragma once

#include "platform/WindowTypes.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quill {

class Surface;

enum class MouseButton : uint8_t { Left, Right, Middle };

// One thing that happened on the screen or at the keyboard, in the terms of
// the window system: positions are in the top-level window's client
// coordinates, keys are virtual keys.
struct BackendEvent {
    enum class Type : uint8_t {
        MouseMove,
        MouseButton,
        Wheel,
        Key,
        Text,
        Editing,
        DropBegin,
        DropFile,
        DropText,
        DropComplete,
        Close,
        Moved,
        Resized,
        Exposed,
        FocusGained,
        FocusLost,
        Minimised,
        Maximised,
        Restored,
        KeymapChanged,
        Quit,
    };

    Type type = Type::MouseMove;
    // The top-level window concerned (none for Quit; may be none for drops).
    WindowHandle window;
    Point position;
    Size size;
    MouseButton button = MouseButton::Left;
    bool down = false;
    bool repeat = false;
    // Wheel notches: positive away from the user (y) and to the right (x).
    int wheelX = 0;
    int wheelY = 0;
    int virtualKey = 0;
    int scanCode = 0;
    // Text, composition text, or a dropped file name (UTF-8).
    std::string text;
    // Composition cursor position, in characters.
    int cursor = 0;
    // When it happened, on the backend's clock (double clicks depend on it).
    uint64_t time = 0;
};

// What a top-level window looks like to the backend.
struct NativeWindowDescription {
    Rect screenRect;
    std::string title;
    WindowKind kind = WindowKind::Main;
    WindowHandle owner;
    bool resizable = true;
};

// The screen side of the window system. The real backend speaks to SDL, the
// headless one keeps everything in memory.
//
// Rectangles, positions and sizes pass between the window system and the
// backend in framework pixels; the back surfaces a backend presents hold
// screen pixels, deviceScale() of them per framework pixel each way.
class Backend {
public:
    Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
    virtual ~Backend() = default;

    [[nodiscard]] virtual bool createWindow(WindowHandle window,
                                            const NativeWindowDescription& description) = 0;
    virtual void destroyWindow(WindowHandle window) = 0;
    // Shows or hides; activate asks for the keyboard focus as well.
    virtual void setVisible(WindowHandle window, bool visible, bool activate) = 0;
    virtual void setShowState(WindowHandle window, ShowState state) = 0;
    virtual void setBounds(WindowHandle window, const Rect& screenRect) = 0;
    virtual void setSizeLimits(WindowHandle window, Size minimum, Size maximum) = 0;
    virtual void setTitle(WindowHandle window, std::string_view title) = 0;
    // Puts the window above the others; focus also gives it the keyboard.
    virtual void raise(WindowHandle window, bool focus) = 0;
    // Shows the given rectangles (surface coordinates: screen pixels) of the
    // back surface.
    virtual void present(WindowHandle window, const Surface& back, std::span<const Rect> rects) = 0;

    virtual void setCursor(CursorShape shape) = 0;
    // Keeps mouse events coming while a button is held outside the window.
    virtual void setMouseCapture(bool on) = 0;

    // Screen pixels per framework pixel, 1 to 3; fixed for the backend's life.
    [[nodiscard]] virtual int deviceScale() { return 1; }
    [[nodiscard]] virtual Rect screenBounds() = 0;
    [[nodiscard]] virtual Rect workArea() = 0;
    [[nodiscard]] virtual uint64_t nowMs() = 0;

    // Takes the next waiting event; false when there is none.
    [[nodiscard]] virtual bool pollEvent(BackendEvent& event) = 0;
    // Waits until an event may be there or timeoutMs passed (-1: no limit).
    // Returns false when nothing can ever arrive (a headless backend with
    // nothing scripted and no time limit).
    virtual bool waitEvent(int timeoutMs) = 0;
    // Ends a waitEvent from another thread (a message was posted).
    virtual void wake() = 0;
};

} // namespace quill
