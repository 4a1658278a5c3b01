#pragma once

#include "platform/WindowTypes.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quill {

// Periodic timers per (window, id). A timer that is due produces one timer
// message however late it is: missed periods are not made up.
class TimerTable {
public:
    // Starts or restarts the timer; the first tick comes one period from now.
    void set(WindowHandle window, uintptr_t id, uint32_t periodMs, uint64_t now);
    bool kill(WindowHandle window, uintptr_t id);
    void killAll(WindowHandle window);

    struct Tick {
        WindowHandle window;
        uintptr_t id = 0;
    };
    // The first timer due at now; with consume, its next tick is one period
    // from now.
    std::optional<Tick> due(uint64_t now, bool consume);
    // When the next timer is due, or nothing when there are none.
    [[nodiscard]] std::optional<uint64_t> nextDue() const;

private:
    struct Timer {
        WindowHandle window;
        uintptr_t id = 0;
        uint32_t periodMs = 0;
        uint64_t dueAt = 0;
    };
    std::vector<Timer> timers_;
};

} // namespace quill
