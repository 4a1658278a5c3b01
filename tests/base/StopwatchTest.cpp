/*
 * Checks the stopwatch slots: a stop right after a start gives a positive nanosecond count under a
 * second, and every slot number, negatives included, wraps onto sixteen slots.
 */
#include "base/Stopwatch.h"

#include <gtest/gtest.h>

namespace {

TEST(Stopwatch, StopRightAfterStartGivesASmallPositiveCount) {
    const uint64_t started = StopwatchStart(3);
    EXPECT_GT(started, 0u);
    const int32_t elapsed = StopwatchStop(3);
    EXPECT_GT(elapsed, 0);
    EXPECT_LT(elapsed, 1'000'000'000) << "ticks are nanoseconds: well under a second";
}

TEST(Stopwatch, SlotNumbersWrapAtSixteen) {
    StopwatchStart(16 + 5);
    StopwatchStart(6);
    EXPECT_GT(StopwatchStop(5), 0) << "slot 21 is slot 5";
    // -1 must land on slot 15, so the wrap is not the plain C remainder, which would give -1.
    StopwatchStart(-1);
    EXPECT_GT(StopwatchStop(15), 0) << "any number is a slot, none out of bounds";
}

} // namespace
