/*
 * Keeps 16 atomic counter values. Start stores the current steady-clock reading in a slot, and
 * Stop overwrites that slot with the time elapsed since the reading.
 */
#include "base/Stopwatch.h"

#include <array>
#include <atomic>
#include <chrono>

namespace {

constexpr int kSlotMask = 15;

std::array<std::atomic<uint64_t>, kSlotMask + 1> stopwatchSlots{};

uint64_t CounterNow() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

std::atomic<uint64_t>& Slot(int slot) {
    // The mask keeps any int in range, negative ones included; for example, -1 selects slot 15.
    return stopwatchSlots[size_t(slot & kSlotMask)];
}

} // namespace

uint64_t StopwatchStart(int slot) {
    const uint64_t now = CounterNow();
    Slot(slot).store(now, std::memory_order_relaxed);
    return now;
}

int32_t StopwatchStop(int slot) {
    const uint64_t now = CounterNow();
    std::atomic<uint64_t>& stored = Slot(slot);
    const uint64_t elapsed = now - stored.load(std::memory_order_relaxed);
    stored.store(elapsed, std::memory_order_relaxed);
    // Only the low 32 bits are returned, so anything over about 4.29 seconds wraps. A second Stop
    // without a Start subtracts an elapsed time rather than a start.
    return int32_t(uint32_t(elapsed));
}
