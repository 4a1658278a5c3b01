#pragma once

#include "base/Geometry.h"
#include "platform/Cursor.h"
#include "platform/MessageIds.h"
#include "platform/Region.h"
#include "platform/SystemMetrics.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class Surface;

// Names a window. Handles are never reused, so a handle kept after its window
// was destroyed names nothing and every call with it does nothing.
struct WindowHandle {
    uint32_t value = 0;

    explicit operator bool() const { return value != 0; }
    friend bool operator==(const WindowHandle&, const WindowHandle&) = default;

    // The handle as a message argument, and back.
    [[nodiscard]] intptr_t asParam() const { return static_cast<intptr_t>(value); }
    static WindowHandle fromParam(uintptr_t param) {
        return WindowHandle{static_cast<uint32_t>(param)};
    }
};

// The framework's window kinds. Main, Popup, Dialog and ModalMain are
// top-level windows of their own; Child and FramedChild are regions of their
// top-level window.
enum class WindowKind : uint8_t {
    Main = 0,
    Child = 1,
    Popup = 2,
    Dialog = 3,
    ModalMain = 4,
    FramedChild = 5,
};

constexpr bool isChildKind(WindowKind kind) {
    return kind == WindowKind::Child || kind == WindowKind::FramedChild;
}

// Show commands, with the system's values.
enum class ShowCommand : int {
    Hide = 0,
    ShowNormal = 1,
    ShowMinimised = 2,
    Maximise = 3,
    ShowNoActivate = 4,
    Show = 5,
    Minimise = 6,
    ShowMinimisedNoActivate = 7,
    ShowNA = 8,
    Restore = 9,
};

enum class ShowState : uint8_t { Normal, Minimised, Maximised };

// A window procedure: handles one message and answers it.
using WindowProcedure = intptr_t (*)(WindowHandle window, msg::Id message, uintptr_t wParam,
                                     intptr_t lParam);

// What windows of one class share.
struct WindowClass {
    std::string name;
    WindowProcedure procedure = nullptr;
    // Presses in quick succession become double-click messages.
    bool doubleClicks = true;
    // Colour (0x00BBGGRR) the default erase fills with.
    uint32_t background = sys_colour::value(sys_colour::ButtonFace);
    CursorShape cursor = CursorShape::Arrow;
};

struct Message {
    WindowHandle window;
    msg::Id id = msg::Null;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    // Milliseconds on the window system's clock when it was queued.
    uint64_t time = 0;
    // Pointer position (screen) when it was queued.
    Point cursor;
};

// Everything createWindow needs.
struct WindowCreation {
    std::string_view className;
    std::string_view title;
    WindowKind kind = WindowKind::Child;
    // The parent of a child kind; the owner of a top-level kind (may be none).
    WindowHandle parent;
    // Relative to the parent's client area for child kinds, screen otherwise.
    Rect rect;
    int id = 0;
    bool visible = false;
    // Top-levels only: no sizing by the user.
    bool fixedSize = false;
    // Handed to msg::Create as lParam.
    void* createParam = nullptr;
};

// The normal (restored) rectangle and the show state of a top-level window.
struct Placement {
    Rect normalRect;
    ShowState state = ShowState::Normal;
};

// Sizes a top-level window may take; msg::GetMinMaxInfo lets the window
// adjust them.
struct MinMaxInfo {
    Size maxSize;
    Point maxPosition;
    Size minTrackSize;
    Size maxTrackSize;
};

// Where a window draws: its top-level's back surface, the window's client
// origin in it, and the part it may touch (surface coordinates). The
// surface holds screen pixels, scale of them per framework pixel each way,
// and origin and clip count those pixels; updateRect is in the window's
// client coordinates (framework pixels).
struct DrawTarget {
    Surface* surface = nullptr;
    Point origin;
    Region clip;
    // The rectangle to repaint, in the window's client coordinates (painting
    // only; the whole client area otherwise).
    Rect updateRect;
    // The device scale: screen pixels per framework pixel.
    int scale = 1;

    [[nodiscard]] bool isValid() const { return surface != nullptr; }
};

// The data of the drop being delivered.
struct DropData {
    std::vector<std::string> files;
    std::string text;

    [[nodiscard]] bool hasFormat(uint32_t format) const;
    // The file names (full paths) separated by LF.
    [[nodiscard]] std::string fileList() const;
};

// A mouse message as the mouse watch sees it, before it reaches its window.
struct MouseWatchEvent {
    msg::Id message = msg::Null;
    WindowHandle window;
    Point screenPos;
};

} // namespace quill
