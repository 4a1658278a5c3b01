/*
 * Checks VolumeDensity and the quill volume-density helpers against fixed expected values. The
 * first tests call the single-point form with chosen kinds and arguments. They also check the side
 * outputs that kinds 5 and 6 fill in. The last test runs the batch form over generated points for
 * kinds 0 through 8 and requires the same bit patterns as the single-point source.
 */
#include "app/VolumeDensity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Every row is evaluated at the fixed point (0.5, 0.5, 0.5), so only the kind and the two scalar
// arguments vary. Kinds 0 and 8 give 0 in these rows.
TEST(VolumeDensity, KindsInsideAndOutsideTheSphere) {
    // One row: the kind, the two scalars passed after the coordinates, and the expected result.
    // For kinds 1 and 7 the result falls to 0 once the first scalar reaches the second (2.0
    // against 2.0).
    const struct {
        int kind;
        double a;
        double b;
        double expected;
    } cases[] = {
        {1, 1.0, 2.0, 0.03},  {1, 2.0, 2.0, 0.0},  {2, 1.0, 2.0, 0.025}, {2, 3.0, 2.0, 0.0},
        {3, 1.95, 2.0, 0.05}, {3, 1.5, 2.0, 0.0},  {7, 1.0, 2.0, 1.0},   {7, 1.5, 2.0, 0.04},
        {7, 2.0, 2.0, 0.0},   {6, 50.0, 2.0, 1.0}, {0, 1.0, 2.0, 0.0},   {8, 1.0, 2.0, 0.0},
    };
    // The 1e-12 tolerance allows for rounding in the results. The streamed kind and first scalar
    // name the failing row.
    for (const auto& c : cases)
        EXPECT_NEAR(VolumeDensity(0.5, 0.5, 0.5, c.a, c.b, nullptr, nullptr, c.kind), c.expected,
                    1e-12)
            << "kind " << c.kind << " at " << c.a;
    // Kind 4 looks at z against the distance only.
    EXPECT_EQ(VolumeDensity(0, 0, 0.5, 1.0, 2.0, nullptr, nullptr, 4), 0.05);
    EXPECT_EQ(VolumeDensity(0, 0, 1.5, 1.0, 2.0, nullptr, nullptr, 4), 0.0);
    // With z and the distance both zero, kind 4 gives 0.
    EXPECT_EQ(VolumeDensity(0, 0, 0.0, 0.0, 2.0, nullptr, nullptr, 4), 0.0);
}

// Both output pointers are given here, so the kinds that report through them can write.
TEST(VolumeDensity, KindsFiveAndSixReportThroughTheirOutputs) {
    KVector4 vector{};
    uint32_t flag = 0;
    // Inside (0.5 against 2.0), kind 5 returns 1, sets the flag and copies the point's coordinates
    // into the vector.
    EXPECT_EQ(VolumeDensity(1, 2, 3, 0.5, 2.0, &vector, &flag, 5), 1.0);
    EXPECT_EQ(flag, 1u);
    EXPECT_EQ(vector.x, 1.0f);
    EXPECT_EQ(vector.z, 3.0f);
    flag = 0;
    // The flag was reset to 0 beforehand, so the 0 read back proves that kind 5 outside (5.0)
    // leaves it untouched.
    EXPECT_EQ(VolumeDensity(1, 2, 3, 5.0, 2.0, &vector, &flag, 5), 0.0);
    EXPECT_EQ(flag, 0u);
    // At the same outside distance, kind 6 still returns 1 and sets the flag.
    EXPECT_EQ(VolumeDensity(1, 2, 3, 5.0, 2.0, &vector, &flag, 6), 1.0);
    EXPECT_EQ(flag, 1u);
}

// Point z = 1.0 with distance 1.0 and the three lengths (9, 9, 2) reproduces kind 1's 0.03 from
// the first test. The third length plays the role of that test's second scalar.
TEST(VolumeDensity, SourceUsesTheZHalfLengthAsRadiusAndSupportBoundsIt) {
    const float p[3] = {0.0f, 0.0f, 1.0f};
    EXPECT_NEAR(
        quill::volumeDensitySource(p, 1.0, 9.0, 9.0, 2.0, nullptr, nullptr, nullptr, nullptr, 1),
        0.03, 1e-12);
    // For kind 1 the support is the third length, 2.0. Kinds 4 and 6 report a negative value.
    EXPECT_EQ(quill::volumeDensitySupport(9, 9, 2, 1), 2.0);
    EXPECT_LT(quill::volumeDensitySupport(9, 9, 2, 4), 0.0);
    EXPECT_LT(quill::volumeDensitySupport(9, 9, 2, 6), 0.0);
}

} // namespace

namespace {

// Each kind from 0 to 8 goes through the batch call once. Each of its 64 results is then compared
// with a single call on the same point.
TEST(VolumeDensity, BatchGivesTheSameBitsForEveryKind) {
    float x[64], y[64], z[64];
    double distance[64];
    uint32_t seed = 3;
    for (int i = 0; i < 64; ++i) {
        // A fixed seed and fixed update make the 64 points the same on every run. The three shifts
        // spread x, y and z over different ranges around zero.
        seed = seed * 1664525u + 1013904223u;
        x[i] = float(seed >> 8) / float(1 << 24) * 3.0f - 1.5f;
        y[i] = float(seed >> 12 & 0xFFF) / 4096.0f - 0.5f;
        z[i] = float(seed & 0xFF) / 128.0f - 1.0f;
        // The distance is computed in double from the float coordinates, and both paths receive
        // this same value.
        distance[i] = std::sqrt(double(x[i]) * x[i] + double(y[i]) * y[i] + double(z[i]) * z[i]);
    }
    for (int kind = 0; kind <= 8; ++kind) {
        double batch[64];
        quill::volumeDensityBatch(x, y, z, distance, 64, 1.3, 1.3, 1.3, kind, batch);
        for (int i = 0; i < 64; ++i) {
            const float p[3] = {x[i], y[i], z[i]};
            const double one = quill::volumeDensitySource(p, distance[i], 1.3, 1.3, 1.3, nullptr,
                                                          nullptr, nullptr, nullptr, kind);
            // The comparison is by bytes, not by value: a NaN or a signed zero must also match
            // exactly, which EXPECT_EQ on doubles would not require.
            EXPECT_EQ(std::memcmp(&one, &batch[i], sizeof one), 0) << "kind " << kind << " " << i;
        }
    }
}

} // namespace
