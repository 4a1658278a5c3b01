#include "raster/LinearFalloffMarch.h"

#include "raster/FloatSteps.h"
#include "raster/SimdLanes.h"
#include "raster/VolumeMarchRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quill::volume {
namespace {

constexpr int kBlock = 8;
// Room for the most samples a ray can take, rounded up to whole blocks.
constexpr int kStore = kMaxSamples + kBlock;

// 1 - q of each sample, q its distance from the centre over the radius, or
// 0 outside the radius: the density without its factor k.
template <class L>
[[gnu::always_inline]] inline void restOfRadius(const LinearFalloffBox& box, const KVector4& d,
                                                const float* ts, int count, float* rest) {
    using F = typename L::Float;
    const float inverseRadius = 1.0f / box.radius;
    for (int k = 0; k < count; k += L::kCount) {
        const F t = simd::load<F>(ts + k);
        // The positions exactly as the exact march takes them.
        const F px = box.from.x + t * d.x;
        const F py = box.from.y + t * d.y;
        const F pz = box.from.z + t * d.z;
        const F q = L::Sqrt(px * px + py * py + pz * pz) * inverseRadius;
        simd::store(rest + k, q < 1.0f ? 1.0f - q : F{});
    }
}

[[gnu::target("avx2")]] void restOfRadiusAvx2(const LinearFalloffBox& box, const KVector4& d,
                                              const float* ts, int count, float* rest) {
    restOfRadius<simd::Lanes8>(box, d, ts, count, rest);
}

void restOfRadiusSse2(const LinearFalloffBox& box, const KVector4& d, const float* ts, int count,
                      float* rest) {
    restOfRadius<simd::Lanes4>(box, d, ts, count, rest);
}

double blockSum(const float* r) {
    const double low = (double(r[0]) + double(r[1])) + (double(r[2]) + double(r[3]));
    const double high = (double(r[4]) + double(r[5])) + (double(r[6]) + double(r[7]));
    return low + high;
}

} // namespace

// Per sample, with u = 2^-24: the single precision sum of squares is within
// 3 u of the exact one (three roundings), its root within 2.5 u of the exact
// distance (half of that, and one more rounding), and the quotient by the
// radius within 4.5 u (two more roundings, one of them in 1 / r); 1 - q
// adds half a unit absolutely. Near the rim, where the two may disagree on
// inside or outside, the density is below k 4.5 u either way. So each
// density is within k 5 u of the exact one, each weighted sample within
// c 5 u (c = 0.2 k), and the double roundings of the exact and the bounded
// sums (in whatever order) add less than 1e-15 (1 + c) per sample. Taken
// four times over for every sample a ray can take, plus a little for the
// sums of sums.
double marginOfSum(double falloff, int maxSamples) {
    const double weight = falloff * kSampleWeight;
    const double perSample = weight * 20.0 * 0x1p-24 + 1e-15 * (1.0 + weight);
    return perSample * double(std::max(maxSamples, 0)) + 1e-12;
}

BoundedSum marchLinearFalloff(const LinearFalloffBox& box, const SupportStretch& ray) {
    BoundedSum result;
    if (box.maxSamples > kMaxSamples || !(box.falloff >= 0.0) || !(box.radius > 0.0f)) {
        result.unsure = true;
        return result;
    }
    // The samples of the stretch, as the exact march steps to them.
    alignas(32) float ts[kStore];
    alignas(32) float rest[kStore];
    int count = 0;
    int taken = 0;
    const double limit = std::nextafter(ray.leave, std::numeric_limits<double>::infinity());
    const float after = listFloatSteps(ray.tNear, box.step, ray.tFar, limit, count,
                                       box.maxSamples, ray.enter, ts, taken);
    const int blocks = (taken + kBlock - 1) / kBlock;
    for (int k = taken; k < blocks * kBlock; ++k)
        ts[k] = ray.tNear;
    if (simd::HasAvx2())
        restOfRadiusAvx2(box, ray.direction, ts, blocks * kBlock, rest);
    else
        restOfRadiusSse2(box, ray.direction, ts, blocks * kBlock, rest);
    for (int k = taken; k < blocks * kBlock; ++k)
        rest[k] = 0.0f;

    // The sum of each block, and of them all: in four running sums, which
    // do not wait on each other.
    const double weight = box.falloff * kSampleWeight;
    const double margin = marginOfSum(box.falloff, box.maxSamples);
    double blockSums[kStore / kBlock];
    double partial[4] = {};
    for (int block = 0; block < blocks; ++block) {
        blockSums[block] = blockSum(rest + block * kBlock) * weight;
        partial[block % 4] += blockSums[block];
    }
    const double sum = (partial[0] + partial[1]) + (partial[2] + partial[3]);

    // Where the sum passes one half: found block by block, then sample by
    // sample in the block that does it. Sums only grow, so a block that
    // ends clear below the mark has no sample at it.
    bool halfSet = false;
    double before = 0.0;
    for (int block = 0; block < blocks && !halfSet && sum >= kHalfOpaque - margin; ++block) {
        const int first = block * kBlock;
        const double next = before + blockSums[block];
        if (next >= kHalfOpaque - margin) {
            double running = before;
            for (int k = first; k < first + kBlock && k < taken && !halfSet; ++k) {
                running += double(rest[k]) * weight;
                if (running >= kHalfOpaque + margin) {
                    halfSet = true;
                    result.tHalf = ts[k];
                } else if (running >= kHalfOpaque - margin) {
                    result.unsure = true;
                    return result;
                }
            }
        }
        before = next;
    }
    if (sum >= 1.0 + margin) {
        // Opaque (somewhere): what the sum was beyond that does not matter.
        result.low = result.high = 1.0;
        result.unsure = !halfSet;
        return result;
    }
    if (!halfSet) {
        // The exact march ends where the stretch's last step leads, and
        // steps on over the empty samples after it.
        result.tHalf = advanceFloatSteps(after, box.step, ray.tFar,
                                         std::numeric_limits<double>::infinity(), count,
                                         box.maxSamples);
    }
    result.low = sum - margin;
    result.high = sum + margin;
    return result;
}

} // namespace quill::volume
