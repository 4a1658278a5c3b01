#include "raster/VolumeLaneMarch.h"

#include "raster/FloatSteps.h"
#include "raster/SimdLanes.h"
#include "raster/VolumeMarchRules.h"

#include <limits>

namespace quill::volume {
namespace {

using simd::Float4;
using Double4 = double __attribute__((vector_size(32)));
using Long4 = int64_t __attribute__((vector_size(32)));
using Double2 = double __attribute__((vector_size(16)));

constexpr int kLanes = VolumeLaneMarch::kLanes;
constexpr int kSteps = VolumeLaneMarch::kSteps;
constexpr int kBatch = kLanes * kSteps;

Double4 toDouble(Float4 v) { return __builtin_convertvector(v, Double4); }
Float4 toFloat(Double4 v) { return __builtin_convertvector(v, Float4); }

struct Sse2 {
    static Double4 Sqrt(Double4 v) {
        const Double2 low = __builtin_ia32_sqrtpd(Double2{v[0], v[1]});
        const Double2 high = __builtin_ia32_sqrtpd(Double2{v[2], v[3]});
        return Double4{low[0], low[1], high[0], high[1]};
    }
    static bool None(Long4 mask) { return (mask[0] | mask[1] | mask[2] | mask[3]) == 0; }
};

struct Avx {
    [[gnu::target("avx")]] static Double4 Sqrt(Double4 v) { return __builtin_ia32_sqrtpd256(v); }
    [[gnu::target("avx")]] static bool None(Long4 mask) {
        return __builtin_ia32_movmskpd256(Double4(mask)) == 0;
    }
};

// Positions, distances and densities of the next kSteps samples of every
// lane (lane-minor), and the t of each step.
template <class S>
[[gnu::always_inline]] inline void sampleAhead(const BoxMarch& box, const VolumeLaneMarch::Lanes& s,
                                               Double4* ts, double* densities) {
    alignas(32) float x[kBatch], y[kBatch], z[kBatch];
    alignas(32) double distance[kBatch];
    const Float4 dx = simd::load<Float4>(s.dx);
    const Float4 dy = simd::load<Float4>(s.dy);
    const Float4 dz = simd::load<Float4>(s.dz);
    Float4 t = simd::load<Float4>(s.t);
    for (int k = 0; k < kSteps; ++k) {
        ts[k] = toDouble(t);
        const Float4 px = box.from.x + t * dx;
        const Float4 py = box.from.y + t * dy;
        const Float4 pz = box.from.z + t * dz;
        simd::store(x + k * kLanes, px);
        simd::store(y + k * kLanes, py);
        simd::store(z + k * kLanes, pz);
        const Double4 qx = toDouble(px), qy = toDouble(py), qz = toDouble(pz);
        simd::store(distance + k * kLanes, S::Sqrt(qx * qx + qy * qy + qz * qz));
        t = t + box.step;
    }
    ts[kSteps] = toDouble(t);
    box.batch(x, y, z, distance, kBatch, box.halfX, box.halfY, box.halfZ, box.type, densities);
}

// kSteps samples of every running lane, each lane exactly as the scalar
// march takes them: a sample is taken while t < tFar, fewer than the
// maximum were taken and t is within the support; the march stops when the
// sum reaches 1.
// Every lane's state is kept in 64-bit lanes, t as the double of its float
// value (exact), so that no mask or value changes width inside the loop.
template <class S>
[[gnu::always_inline]] inline void marchBatch(const BoxMarch& box, VolumeLaneMarch::Lanes& s) {
    Double4 ts[kSteps + 1];
    alignas(32) double densities[kBatch];
    sampleAhead<S>(box, s, ts, densities);

    const Double4 tFar = toDouble(simd::load<Float4>(s.tFar));
    const Double4 leave = simd::load<Double4>(s.leave);
    const Long4 maxSamples = Long4{} + box.maxSamples;
    Long4 running = simd::load<Long4>(s.running);
    Long4 samples = simd::load<Long4>(s.samples);
    Long4 halfSet = simd::load<Long4>(s.halfSet);
    Long4 opaque = simd::load<Long4>(s.opaque);
    Double4 tHalf = simd::load<Double4>(s.tHalf);
    Double4 tStop = simd::load<Double4>(s.tStop);
    Double4 sum = simd::load<Double4>(s.sum);
    for (int k = 0; k < kSteps && !S::None(running); ++k) {
        const Double4 t = ts[k];
        const Long4 within = (t < tFar) & (samples < maxSamples) & (t <= leave);
        tStop = (running & ~within) ? t : tStop;
        const Long4 takes = running & within;
        const Double4 v = simd::load<Double4>(densities + k * kLanes) * kSampleWeight;
        sum = takes ? sum + v : sum;
        samples -= takes;
        const Long4 half = takes & ~halfSet & (sum >= kHalfOpaque);
        tHalf = half ? t : tHalf;
        halfSet |= half;
        const Long4 full = takes & (sum >= 1.0);
        tStop = full ? t : tStop;
        opaque |= full;
        running = takes & ~full;
    }
    simd::store(s.t, toFloat(ts[kSteps]));
    simd::store(s.running, running);
    simd::store(s.samples, samples);
    simd::store(s.halfSet, halfSet);
    simd::store(s.opaque, opaque);
    simd::store(s.tHalf, tHalf);
    simd::store(s.tStop, tStop);
    simd::store(s.sum, sum);
}

// The lane state moves through memory between batches, so the two builds
// below share it without passing vectors between differently compiled code.
[[gnu::target("avx2")]] void marchBatchAvx2(const BoxMarch& box, VolumeLaneMarch::Lanes& s) {
    marchBatch<Avx>(box, s);
}

void marchBatchSse2(const BoxMarch& box, VolumeLaneMarch::Lanes& s) {
    marchBatch<Sse2>(box, s);
}

bool anyRunning(const VolumeLaneMarch::Lanes& s, const std::array<bool, kLanes>& busy) {
    for (int lane = 0; lane < kLanes; ++lane)
        if (busy[size_t(lane)] && s.running[lane])
            return true;
    return false;
}

} // namespace

void VolumeLaneMarch::Load(const LaneRay& ray) {
    int lane = 0;
    while (busy_[size_t(lane)])
        ++lane;
    busy_[size_t(lane)] = true;
    ++busyCount_;
    laneX_[size_t(lane)] = ray.x;
    laneY_[size_t(lane)] = ray.y;
    laneW_[size_t(lane)] = ray.direction.w;
    lanes_.t[lane] = ray.t;
    lanes_.tFar[lane] = ray.tFar;
    lanes_.dx[lane] = ray.direction.x;
    lanes_.dy[lane] = ray.direction.y;
    lanes_.dz[lane] = ray.direction.z;
    lanes_.tHalf[lane] = 0.0;
    lanes_.tStop[lane] = ray.t;
    lanes_.leave[lane] = ray.leave;
    lanes_.sum[lane] = 0.0;
    lanes_.samples[lane] = ray.samples;
    lanes_.running[lane] = -1;
    lanes_.halfSet[lane] = 0;
    lanes_.opaque[lane] = 0;
}

void VolumeLaneMarch::MarchUntilOneStops() {
    // Free lanes march too, on their last ray's values, but stay stopped.
    for (int lane = 0; lane < kLanes; ++lane)
        if (!busy_[size_t(lane)])
            lanes_.running[lane] = 0;
    const bool avx2 = simd::HasAvx2();
    const int busyBefore = busyCount_;
    auto stillAll = [&] {
        int running = 0;
        for (int lane = 0; lane < kLanes; ++lane)
            running += busy_[size_t(lane)] && lanes_.running[lane] ? 1 : 0;
        return running == busyBefore;
    };
    do {
        if (avx2)
            marchBatchAvx2(box_, lanes_);
        else
            marchBatchSse2(box_, lanes_);
    } while (anyRunning(lanes_, busy_) && stillAll());
}

LaneResult VolumeLaneMarch::Release(int lane) {
    busy_[size_t(lane)] = false;
    --busyCount_;
    float t = float(lanes_.tStop[lane]);
    if (!lanes_.opaque[lane]) {
        // The rest of the march finds nothing; only where it ends matters.
        int samples = int(lanes_.samples[lane]);
        t = advanceFloatSteps(t, box_.step, lanes_.tFar[lane],
                              std::numeric_limits<double>::infinity(), samples, box_.maxSamples);
    }
    LaneResult result;
    result.x = laneX_[size_t(lane)];
    result.y = laneY_[size_t(lane)];
    result.direction = {lanes_.dx[lane], lanes_.dy[lane], lanes_.dz[lane], laneW_[size_t(lane)]};
    result.sum = lanes_.sum[lane];
    result.tHalf = lanes_.halfSet[lane] ? float(lanes_.tHalf[lane]) : t;
    return result;
}

} // namespace quill::volume
