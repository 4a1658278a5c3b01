#pragma once

#include "scene/KVector4.h"

namespace quill::volume {

// The march of one ray through a density k (1 - d / r) inside the radius r
// of the box centre, without adding its samples exactly.
//
// The exact march adds a double for every sample, each from a square root
// and a division in double precision. Here the densities come from the
// same sample positions in single precision, eight at a time, and are
// added in blocks; the sum is then known to within a proven margin (see
// marginOfSum). What a pixel takes from the march depends on the sum only
// through thresholds and truncations that are monotonic in it, so
// wherever the margin does not straddle one of them the pixel is exactly
// what the exact march gives. Where it does, the ray says so and must be
// marched exactly.
struct LinearFalloffBox {
    KVector4 from{}; // the eye, relative to the box centre
    float step = 0.0f;
    int maxSamples = 0;
    float radius = 0.0f;
    double falloff = 0.0; // k
};

// The ray through the box, as the exact march walks it: from tNear in
// steps, the samples before `enter` and after `leave` giving nothing.
struct SupportStretch {
    KVector4 direction{};
    float tNear = 0.0f;
    float tFar = 0.0f;
    double enter = 0.0;
    double leave = 0.0;
};

struct BoundedSum {
    double low = 0.0, high = 0.0; // the sum lies in [low, high]; both 1 when opaque
    float tHalf = 0.0f;           // exact
    bool unsure = false;          // too close to half opacity to tell where
};

// How far a bounded sum can be from the exact one, for boxes of this kind.
[[nodiscard]] double marginOfSum(double falloff, int maxSamples);

[[nodiscard]] BoundedSum marchLinearFalloff(const LinearFalloffBox& box,
                                            const SupportStretch& ray);

} // namespace quill::volume
