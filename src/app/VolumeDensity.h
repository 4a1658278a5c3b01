#pragma once

#include "scene/KVector4.h"

#include <cstdint>

// The density of the Volume display mode at a sample point (x, y, z) at
// distance a from the box centre, for a box of radius b. kind 1 is the soft
// atom cloud the scene builder asks for; kinds 5 and 6 also fill the output
// vector and flag. Unknown kinds give 0.
//
//   1  (1 - a / b) x 0.06 inside the sphere, else 0
//   2  0.2 x (1 - a / b)^3 inside, else 0
//   3  0.05 in the shell b - 0.1 < a < b, else 0
//   4  0.05 where |z / a| < 1, else 0
//   5  1.0 inside (vector = (x, y, z, 1), flag = 1), else 0
//   6  1.0 everywhere (flag = 1)
//   7  1.0 in the core a < 0.7 b, 0.04 in the rest of the sphere, else 0
double VolumeDensity(double x, double y, double z, double a, double b, KVector4* vector,
                     uint32_t* flag, int kind);

namespace quill {

// VolumeDensity as the renderer's volume source: the box's z half-length is
// the radius.
double volumeDensitySource(const float position[3], double distance, double halfX, double halfY,
                           double halfZ, uint32_t* colour, KVector4* vector, uint32_t* flag,
                           double* densitySum, int type);
// Where VolumeDensity is 0 for a box: beyond the radius for every kind but
// 4 and 6, which have no bound (-1).
double volumeDensitySupport(double halfX, double halfY, double halfZ, int type);
// The fall-off coefficient of the kinds whose density is linear in the
// distance inside the radius: 0.06 for kind 1 (what the scene builder
// writes), -1 for the others.
double volumeDensityFalloff(double halfX, double halfY, double halfZ, int type);
// volumeDensitySource for many samples at once, with the same arithmetic, in
// loops the compiler can run on vectors.
void volumeDensityBatch(const float* x, const float* y, const float* z, const double* distance,
                        int count, double halfX, double halfY, double halfZ, int type,
                        double* densities);

} // namespace quill
