#pragma once

#include "platform/Backend.h"

#include <memory>

namespace quill {

// The real backend: SDL2 windows with software window surfaces on X11 or
// Wayland. Null when no real display can be opened (it never falls back to
// SDL's offscreen driver).
std::unique_ptr<Backend> makeSdlBackend();

// The name of the SDL video driver that reaches a real display, or empty.
// Tries SDL_VIDEODRIVER when it is set, else x11, then wayland.
const char* findRealVideoDriver();

} // namespace quill
