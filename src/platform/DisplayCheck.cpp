/*
 * Start-up check that a real video driver can be found; when none is, it prints the program name
 * with an explanation and a pointer to --render on stderr, and returns false.
 */
#include "platform/DisplayCheck.h"

#include "platform/sdl/SdlBackend.h"

#include <cstdio>
#include <string>

namespace quill {

bool displayAvailable() {
    return findRealVideoDriver() != nullptr;
}

bool checkDisplay(std::string_view programName) {
    if (displayAvailable())
        return true;
    // Copied into a std::string because a string_view need not end in a null character, and %s
    // requires one.
    const std::string name(programName);
    std::fprintf(stderr,
                 "%s: no display could be opened (is DISPLAY or WAYLAND_DISPLAY set?).\n"
                 "%s: to draw a molecule without a window, use --render (see --help).\n",
                 name.c_str(), name.c_str());
    return false;
}

} // namespace quill
