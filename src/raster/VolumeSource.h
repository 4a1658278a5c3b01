#pragma once

#include "scene/KVector4.h"

#include <cstdint>

namespace quill {

// Density of a volume at one sample: the sample position relative to the box
// centre (world axes), its distance from the centre, the box's half-lengths,
// the box colour word (which the function may change), an output vector and
// flag, the density gathered so far along the ray, and the box type. The
// rays of a frame are marched on several threads: a source (and its
// companions below) may be called from more than one at once.
using KVolumeDensityFunction = double (*)(const float position[3], double distance, double halfX,
                                          double halfY, double halfZ, uint32_t* colour,
                                          KVector4* vector, uint32_t* flag, double* densitySum,
                                          int type);
// Optional companions of a density function, which let the ray march do less
// for the same picture:
// - the support: the radius around the box centre beyond which the density
//   is exactly 0 (and the colour word, vector and flag are left alone) for
//   this box and type, or a negative value when there is no such bound;
//   samples that cannot contribute are then skipped;
// - the batch: the densities of `count` samples at once, each exactly what
//   the density function gives for it, for a source that never changes the
//   colour word.
// - the fall-off: k >= 0 when the density function is exactly
//   `d < halfZ ? (1.0 - d / halfZ) * k : 0.0` for this box and type (and
//   leaves the colour word, vector and flag alone), negative otherwise; the
//   march may then bound its sums instead of adding every sample exactly,
//   falling back to the exact sum wherever the bound leaves the pixel in
//   doubt.
using KVolumeSupportFunction = double (*)(double halfX, double halfY, double halfZ, int type);
using KVolumeFalloffFunction = double (*)(double halfX, double halfY, double halfZ, int type);
using KVolumeBatchFunction = void (*)(const float* x, const float* y, const float* z,
                                      const double* distance, int count, double halfX, double halfY,
                                      double halfZ, int type, double* densities);
struct VolumeSourceHelpers {
    KVolumeSupportFunction support = nullptr;
    KVolumeBatchFunction batch = nullptr;
    KVolumeFalloffFunction falloff = nullptr;
};

} // namespace quill
