/*
 * Reads the Xft.dpi resource from the X server's resource string through a short-lived Xlib
 * connection of its own and parses it with strtod. Any failure gives no value. The unique_ptr
 * deleters destroy the database and close the display on every return path.
 */
#include "platform/sdl/XFontResolution.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdlib>
#include <memory>

namespace quill {
namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
struct DatabaseDestroyer {
    void operator()(XrmDatabase database) const { XrmDestroyDatabase(database); }
};

} // namespace

std::optional<double> readXFontResolution() {
    // A connection of our own for one question: SDL's is not ours to use.
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display)
        return std::nullopt;
    const char* resources = XResourceManagerString(display.get());
    if (!resources)
        return std::nullopt;
    // Xrm must be initialised before the string database is built and queried.
    XrmInitialize();
    const std::unique_ptr<std::remove_pointer_t<XrmDatabase>, DatabaseDestroyer> database(
        XrmGetStringDatabase(resources));
    if (!database)
        return std::nullopt;
    char* type = nullptr;
    XrmValue value{};
    if (!XrmGetResource(database.get(), "Xft.dpi", "Xft.Dpi", &type, &value) || !value.addr)
        return std::nullopt;
    char* end = nullptr;
    const double dpi = std::strtod(value.addr, &end);
    // Rejects text with no leading number, zero, negatives and NaN. NaN is caught because !(NaN >
    // 0.0) is true. For example, "96" parses to 96.0.
    if (end == value.addr || !(dpi > 0.0))
        return std::nullopt;
    return dpi;
}

} // namespace quill
