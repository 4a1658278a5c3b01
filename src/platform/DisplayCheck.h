#pragma once

#include <string_view>

namespace quill {

// Whether a real display can be opened (X11 or Wayland). Without one, SDL
// would quietly fall back to an invisible offscreen window.
bool displayAvailable();

// The application's start-up check: when no display can be opened it says so
// on stderr, pointing to --render, and returns false.
bool checkDisplay(std::string_view programName);

} // namespace quill
