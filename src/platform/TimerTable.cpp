/*
 * Keeps timers in an unsorted vector and scans it on each query; due reports one timer per call,
 * so a caller drains several due timers by calling it repeatedly.
 */
#include "platform/TimerTable.h"

#include <algorithm>

namespace quill {

void TimerTable::set(WindowHandle window, uintptr_t id, uint32_t periodMs, uint64_t now) {
    // Removing any earlier entry first keeps at most one timer per window and id, so a restart
    // replaces the old period and deadline.
    kill(window, id);
    timers_.push_back({window, id, periodMs, now + periodMs});
}

bool TimerTable::kill(WindowHandle window, uintptr_t id) {
    return std::erase_if(timers_,
                         [&](const Timer& t) { return t.window == window && t.id == id; }) > 0;
}

void TimerTable::killAll(WindowHandle window) {
    std::erase_if(timers_, [&](const Timer& t) { return t.window == window; });
}

std::optional<TimerTable::Tick> TimerTable::due(uint64_t now, bool consume) {
    // The most overdue first, so that a short period cannot starve a long one.
    auto first = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
        if (it->dueAt <= now && (first == timers_.end() || it->dueAt < first->dueAt))
            first = it;
    if (first == timers_.end())
        return std::nullopt;
    if (consume)
        first->dueAt = now + first->periodMs;
    return Tick{first->window, first->id};
}

std::optional<uint64_t> TimerTable::nextDue() const {
    if (timers_.empty())
        return std::nullopt;
    // The earliest deadline is returned even when it is already at or before the current time.
    return std::min_element(timers_.begin(), timers_.end(),
                            [](const Timer& a, const Timer& b) { return a.dueAt < b.dueAt; })
        ->dueAt;
}

} // namespace quill
