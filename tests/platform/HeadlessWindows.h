#pragma once

#include "platform/HeadlessBackend.h"
#include "platform/WindowSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace quill::test {

// One message as a test window received it.
struct Received {
    WindowHandle window;
    msg::Id id = msg::Null;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// A window system on the headless backend with one window class whose
// procedure records every message. Windows paint themselves in a solid
// colour of their own; a test may take over any message of any window.
class HeadlessWindows : public testing::Test {
protected:
    HeadlessWindows() : HeadlessWindows(1) {}
    // On a screen of that device scale.
    explicit HeadlessWindows(int deviceScale);
    ~HeadlessWindows() override;

    // Returning a value answers the message; nothing lets the window's
    // usual handling run.
    using Handler = std::function<std::optional<intptr_t>(const Received&)>;

    WindowHandle makeTopLevel(const Rect& screenRect, WindowKind kind = WindowKind::Main,
                              WindowHandle owner = {}, bool visible = true);
    WindowHandle makeChild(WindowHandle parent, const Rect& rect, int id = 0, bool visible = true);
    void setColour(WindowHandle window, uint32_t pixel) { colours_[window.value] = pixel; }
    void handle(WindowHandle window, msg::Id id, Handler handler);

    // Takes, translates and dispatches every message there is.
    void pump();
    // The messages of one window (or of all windows), in order.
    [[nodiscard]] std::vector<msg::Id> idsOf(WindowHandle window) const;
    [[nodiscard]] std::vector<Received> receivedBy(WindowHandle window, msg::Id id) const;
    [[nodiscard]] std::vector<Received> receivedOf(msg::Id id) const;
    void forget() { received_.clear(); }
    // A point of a window's client area on the screen.
    [[nodiscard]] Point onScreen(WindowHandle window, Point client) const {
        return system->clientToScreen(window, client);
    }

    HeadlessBackend* screen = nullptr;
    std::unique_ptr<WindowSystem> system;

private:
    static intptr_t procedure(WindowHandle window, msg::Id message, uintptr_t wParam,
                              intptr_t lParam);
    intptr_t receive(const Received& message);

    static HeadlessWindows* current_;
    std::vector<Received> received_;
    std::map<uint32_t, uint32_t> colours_;
    std::map<std::pair<uint32_t, msg::Id>, Handler> handlers_;
};

constexpr const char* TestClass = "TestWindow";

} // namespace quill::test

namespace quill {

// Readable failure messages for the geometry types.
inline void PrintTo(const Point& p, std::ostream* out) {
    *out << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const Size& s, std::ostream* out) {
    *out << s.width << " x " << s.height;
}
inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << "[" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

} // namespace quill
