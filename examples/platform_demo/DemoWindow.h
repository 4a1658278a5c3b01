#pragma once

#include "platform/WindowSystem.h"

#include <cstdio>
#include <string>

namespace quill::demo {

struct DemoPopup;

// One window of the demo: a name for the log, a colour, and what it shows of
// its input (the last click, the characters typed, the wheel position).
struct DemoWindow {
    std::string name;
    uint32_t colour = 0;
    std::FILE* log = nullptr;
    Point lastClick{-100, -100};
    int charactersTyped = 0;
    int wheelNotches = 0;
    bool closesProgram = false;
    // Draws the last click, the characters typed and the wheel position.
    bool showsInput = true;
    // Opened by a right click, when set.
    DemoPopup* popup = nullptr;
};

// The pop-up a right click opens and a click anywhere else closes, as an open
// menu is: it never takes the keyboard from the window that opened it.
struct DemoPopup {
    DemoWindow window;
    WindowHandle handle;
    MouseWatch watch;
};

inline constexpr const char* DemoClass = "PlatformDemo";

// The procedure of every demo window: logs the message, handles input the way
// the framework's widgets do (capture while a button is held, focus on click)
// and paints.
intptr_t demoProcedure(WindowHandle window, msg::Id message, uintptr_t wParam, intptr_t lParam);

} // namespace quill::demo
