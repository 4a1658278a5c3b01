#pragma once

#include "framework/KWin.h"
#include "platform/HeadlessBackend.h"
#include "platform/WindowSystem.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>

namespace quill::test {

// A window system on the headless backend for window-object tests, and a
// clean framework state around each test: the top-level list emptied, the
// exit code and trace cleared.
class FrameworkTest : public testing::Test {
protected:
    FrameworkTest();
    ~FrameworkTest() override;

    // Hands out every message waiting (PumpWaitingMessages).
    void pump();
    // Steps the loop takes, one each time it would otherwise wait for
    // input that never comes (a modal run, the application's loop).
    void script(std::deque<std::function<void()>> steps);

    // Presses and releases a button at a point of a window's client area.
    void clickAt(const KWin0& window, Point client, MouseButton button = MouseButton::Left);
    // Presses a key (down and up), with modifiers held around it.
    void typeKey(int virtualKey, std::initializer_list<int> modifiers = {});
    [[nodiscard]] Point onScreen(const KWin0& window, Point client) const {
        return system->clientToScreen(window.Handle(), client);
    }
    // The presented pixel of a window's client point (0x00RRGGBB).
    [[nodiscard]] uint32_t pixel(const KWin0& window, Point client) const {
        return screen->windowPixel(*system, window.Handle(), client);
    }

    HeadlessBackend* screen = nullptr;
    std::unique_ptr<WindowSystem> system;

private:
    std::deque<std::function<void()>> steps_;
};

} // namespace quill::test

inline void PrintTo(const KRect& r, std::ostream* out) {
    *out << "[" << r.left << ", " << r.top << " .. " << r.right << ", " << r.bottom << "]";
}
