#pragma once

#include <cstdint>

// A stopwatch of 16 slots over the system's monotonic nanosecond counter,
// for timing pieces of the program by hand. Slots are process-wide.

// Stores the counter in slot (slot & 15) and returns it.
uint64_t StopwatchStart(int slot);
// Ticks (nanoseconds) since StopwatchStart on the same slot: stored in the
// slot, and returned as their low 32 bits. Any slot number is taken & 15.
int32_t StopwatchStop(int slot);
