#pragma once

#include "platform/WindowTypes.h"

#include <cstdint>

// One window message as a window object receives it: the window it is for,
// the message number and its two parameters, packed as the window system
// packs them (platform/MessageIds.h).
struct KMessage {
    quill::WindowHandle window;
    quill::msg::Id id = quill::msg::Null;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};
