#include "raster/FloatSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

float plainSteps(float t, float step, float end, double limit, int& count, int maxCount,
                 std::vector<float>& values) {
    while (count < maxCount && t < end && double(t) < limit) {
        values.push_back(t);
        ++count;
        t += step;
    }
    return t;
}

struct Steps {
    float t;
    float step;
    float end;
    double limit;
    int count;
    int maxCount;
};

// Both the jump and the list of every value stepped from.
void expectSame(const Steps& run) {
    int plainCount = run.count;
    std::vector<float> plainValues;
    const float plain =
        plainSteps(run.t, run.step, run.end, run.limit, plainCount, run.maxCount, plainValues);
    int fastCount = run.count;
    const float fast =
        quill::advanceFloatSteps(run.t, run.step, run.end, run.limit, fastCount, run.maxCount);
    EXPECT_EQ(plain, fast) << run.t << " + " << run.step << " up to " << run.end << " / "
                           << run.limit;
    EXPECT_EQ(plainCount, fastCount) << run.t << " + " << run.step;

    // Listed from a point inside the walk, and from its start.
    const double listFrom = plainValues.empty() ? 0.0 : plainValues[plainValues.size() / 3];
    std::vector<float> wanted;
    for (float value : plainValues)
        if (double(value) >= listFrom)
            wanted.push_back(value);
    int listCount = run.count;
    std::vector<float> listed(size_t(run.maxCount - run.count), -1.0f);
    int listedCount = 0;
    const float after = quill::listFloatSteps(run.t, run.step, run.end, run.limit, listCount,
                                              run.maxCount, listFrom, listed.data(), listedCount);
    EXPECT_EQ(plain, after) << run.t << " + " << run.step;
    ASSERT_EQ(plainCount, listCount) << run.t << " + " << run.step;
    ASSERT_EQ(listedCount, int(wanted.size())) << run.t << " + " << run.step;
    listed.resize(wanted.size());
    EXPECT_TRUE(listed == wanted) << run.t << " + " << run.step;
}

TEST(FloatSteps, SameBitsCountsAndValuesAsTheLoop) {
    const float inf = std::numeric_limits<float>::infinity();
    const Steps cases[] = {
        {0.0f, 0.017f, 3.4f, 1e9, 0, 401},     // from zero, through many binades
        {1.999f, 0.0001f, 2.01f, 1e9, 0, 401}, // across one binade edge
        {52.3f, 0.017f, 58.1f, 1e9, 0, 401},   // far out, where the step rounds
        {52.3f, 0.017f, 58.1f, 54.0, 0, 401},  // stopped by the limit
        {52.3f, 0.017f, 58.1f, 1e9, 380, 401}, // stopped by the count
        {1e6f, 0.01f, 2e6f, 1e9, 0, 401},      // the step too small to move t
        {-3.0f, 0.03f, 3.0f, 1e9, 0, 401},     // from below zero
        {1.0f, 0.375f, 1e9f, 1e9, 0, 100000},  // exact halves: ties to even
        {3.0f, 0.0f, 4.0f, 1e9, 0, 401},       // no step at all
        {3.0f, 0.1f, inf, 1e9, 0, 401},
    };
    for (const Steps& run : cases)
        expectSame(run);
    // And many irregular ones.
    uint32_t seed = 99;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1 << 24);
    };
    for (int i = 0; i < 3000; ++i) {
        const float t = (next() - 0.1f) * 120.0f;
        const float step = next() * next() * 0.2f;
        const float end = t + next() * 40.0f;
        const double limit = double(t) + double(next()) * 50.0;
        expectSame({t, step, end, limit, int(next() * 40), 401});
    }
    // Steps of a few bits, which fall exactly halfway between floats once t
    // is large enough: rounding to even makes the first increment of a
    // binade differ from the rest.
    for (int i = 0; i < 3000; ++i) {
        const float t = next() * 4096.0f;
        const float step = float(1 + int(next() * 7)) * std::ldexp(1.0f, -int(next() * 16));
        expectSame({t, step, t + next() * 600.0f, 1e12, 0, 100000});
    }
}

} // namespace
