/*
 * Checks the bounded linear-falloff march against an exact double-precision reference march. A
 * seeded generator makes 20000 rays from a distant eye aimed across a sphere at the origin, and
 * each ray is marched both ways. Wherever the bounded march is not unsure, its low and high sums
 * must bracket the exact alpha and its half-opacity depth must equal the exact one. A second test
 * checks that marginOfSum is positive, below 1e-5 and larger for a larger falloff.
 */
#include "raster/LinearFalloffMarch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using quill::volume::BoundedSum;
using quill::volume::LinearFalloffBox;
using quill::volume::SupportStretch;

struct ExactMarch {
    double sum = 0.0;
    float tHalf = 0.0f;
};

// The march as the renderer takes it sample by sample, in double.
ExactMarch marchExactly(const LinearFalloffBox& box, const SupportStretch& ray) {
    ExactMarch march;
    const KVector4& d = ray.direction;
    float t = ray.tNear;
    int samples = 0;
    // Samples before the ray enters the support only advance t, but they still count toward
    // maxSamples.
    while (t < ray.tFar && samples < box.maxSamples && double(t) < ray.enter) {
        ++samples;
        t += box.step;
    }
    bool halfSet = false;
    bool opaque = false;
    while (t < ray.tFar && samples < box.maxSamples && double(t) <= ray.leave) {
        ++samples;
        const float p[3] = {box.from.x + t * d.x, box.from.y + t * d.y, box.from.z + t * d.z};
        const double distance =
            std::sqrt(double(p[0]) * p[0] + double(p[1]) * p[1] + double(p[2]) * p[2]);
        const double b = box.radius;
        // Density falls linearly from falloff at the centre to zero at the radius, so distance = b
        // / 2 gives falloff / 2.
        const double density = distance < b ? (1.0 - distance / b) * box.falloff : 0.0;
        march.sum += density * 0.2;
        if (!halfSet && march.sum >= 0.5) {
            halfSet = true;
            march.tHalf = t;
        }
        // Breaking before the step leaves t at the sample that made the sum reach 1.
        if ((opaque = march.sum >= 1.0))
            break;
        t += box.step;
    }
    // A ray that never turns opaque uses up its remaining samples, so t ends past tFar or at the
    // sample limit.
    if (!opaque)
        while (t < ray.tFar && samples < box.maxSamples) {
            ++samples;
            t += box.step;
        }
    // When the sum never reaches one half, tHalf is the final t.
    if (!halfSet)
        march.tHalf = t;
    return march;
}

TEST(LinearFalloffMarch, TheExactSumLiesWithinTheBoundsAndHalfOpacityIsExact) {
    uint32_t seed = 7;
    const auto next = [&seed] {
        // A linear congruential step; the top 24 bits divided by 2^24 give a float in [0, 1).
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1 << 24);
    };
    int unsure = 0;
    int opaque = 0;
    constexpr int kRays = 20000;
    for (int i = 0; i < kRays; ++i) {
        LinearFalloffBox box;
        box.radius = 0.4f + 2.0f * next();
        // A step of a hundredth of the radius puts about 200 samples across the sphere's diameter,
        // within the 401 allowed.
        box.step = box.radius / 100.0f;
        box.maxSamples = 401;
        box.falloff = 0.06;
        // The eye far off, the ray aimed somewhere across the sphere.
        const float distance = 10.0f + 120.0f * next();
        box.from = {0.3f * distance, -0.8f * distance, 0.52f * distance, 1.0f};
        const float reach = box.radius * 1.1f;
        const KVector4 aim{reach * (2.0f * next() - 1.0f), reach * (2.0f * next() - 1.0f),
                           reach * (2.0f * next() - 1.0f), 1.0f};
        KVector4 d{aim.x - box.from.x, aim.y - box.from.y, aim.z - box.from.z, 1.0f};
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        d = {d.x / length, d.y / length, d.z / length, 1.0f};
        // With d of unit length, centre is the t of the ray's closest approach to the origin; the
        // support runs from centre - reach to centre + reach.
        const float centre = -(box.from.x * d.x + box.from.y * d.y + box.from.z * d.z);
        const float tNear = centre - reach * (1.0f + next());
        const SupportStretch ray{d, tNear, centre + reach * 1.5f, double(centre - reach),
                                 double(centre + reach)};
        const ExactMarch exact = marchExactly(box, ray);
        const BoundedSum bounded = quill::volume::marchLinearFalloff(box, ray);
        // Unsure rays are only counted; the bounds are not checked for them.
        if (bounded.unsure) {
            ++unsure;
            continue;
        }
        const double alpha = std::min(exact.sum, 1.0);
        opaque += bounded.low == 1.0;
        // Both bounds are clamped to 1, like the exact alpha, so a high sum above 1 still passes.
        EXPECT_LE(std::min(bounded.low, 1.0), alpha) << i;
        EXPECT_GE(std::min(bounded.high, 1.0), alpha) << i;
        EXPECT_EQ(bounded.tHalf, exact.tHalf) << i;
    }
    // Only rays that pass one half within the margin are unsure: very few.
    EXPECT_LT(unsure, kRays / 100);
    EXPECT_GT(opaque, kRays / 50) << "the cases should include opaque rays";
}

TEST(LinearFalloffMarch, TheMarginIsSmallAndGrowsWithTheFalloff) {
    const double margin = quill::volume::marginOfSum(0.06, 401);
    EXPECT_GT(margin, 0.0);
    EXPECT_LT(margin, 1e-5);
    EXPECT_GT(quill::volume::marginOfSum(0.6, 401), margin);
}

} // namespace
