#include "raster/VolumeLaneMarch.h"

#include "raster/FloatSteps.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace quill::volume {
namespace {

using Float4 = float __attribute__((vector_size(16)));
using Double4 = double __attribute__((vector_size(32)));
using Long4 = int64_t __attribute__((vector_size(32)));
using Double2 = double __attribute__((vector_size(16)));

constexpr int kLanes = VolumeLaneMarch::kLanes;
constexpr int kSteps = VolumeLaneMarch::kSteps;
constexpr int kBatch = kLanes * kSteps;
constexpr double kSampleWeight = 0.2;
constexpr double kHalfOpaque = 0.5;

template <class V, class T> V load(const T* source) {
    V value;
    std::memcpy(&value, source, sizeof value);
    return value;
}

template <class V, class T> void store(T* target, V value) {
    std::memcpy(target, &value, sizeof value);
}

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
// lane (lane-minor), and the t of each step: the source's own densities
// from its batch, or, for a linear fall-off, densities worked out here in
// single precision from the very same sample positions.
template <class S>
[[gnu::always_inline]] inline void sampleAhead(const BoxMarch& box,
                                               const VolumeLaneMarch::Bounds& bounds,
                                               const VolumeLaneMarch::Lanes& s, Double4* ts,
                                               double* densities) {
    alignas(32) float x[kBatch], y[kBatch], z[kBatch];
    alignas(32) double distance[kBatch];
    const bool bounded = box.falloff >= 0.0;
    const Float4 dx = load<Float4>(s.dx), dy = load<Float4>(s.dy), dz = load<Float4>(s.dz);
    Float4 t = load<Float4>(s.t);
    for (int k = 0; k < kSteps; ++k) {
        ts[k] = toDouble(t);
        const Float4 px = box.from.x + t * dx;
        const Float4 py = box.from.y + t * dy;
        const Float4 pz = box.from.z + t * dz;
        t = t + box.step;
        if (bounded) {
            const Float4 q = __builtin_ia32_sqrtps(px * px + py * py + pz * pz) *
                             bounds.inverseRadius;
            const Float4 rest = q < 1.0f ? 1.0f - q : Float4{};
            store(densities + k * kLanes, toDouble(rest) * box.falloff);
            continue;
        }
        store(x + k * kLanes, px);
        store(y + k * kLanes, py);
        store(z + k * kLanes, pz);
        const Double4 qx = toDouble(px), qy = toDouble(py), qz = toDouble(pz);
        store(distance + k * kLanes, S::Sqrt(qx * qx + qy * qy + qz * qz));
    }
    ts[kSteps] = toDouble(t);
    if (!bounded)
        box.batch(x, y, z, distance, kBatch, box.halfX, box.halfY, box.halfZ, box.type,
                  densities);
}

// kSteps samples of every running lane, each lane as the scalar march takes
// them: a sample is taken while t < tFar, fewer than the maximum were taken
// and t is within the support; the march stops when the sum reaches 1.
// A sum known only to within the margin decides "half" and "one" only when
// it is clear of them by more than that; a ray that comes closer is unsure
// and stops.
//
// Every lane's state is kept in 64-bit lanes, t as the double of its float
// value (exact), so that no mask or value changes width inside the loop.
template <class S>
[[gnu::always_inline]] inline void marchBatch(const BoxMarch& box,
                                              const VolumeLaneMarch::Bounds& bounds,
                                              VolumeLaneMarch::Lanes& s) {
    Double4 ts[kSteps + 1];
    alignas(32) double densities[kBatch];
    sampleAhead<S>(box, bounds, s, ts, densities);

    const Double4 tFar = toDouble(load<Float4>(s.tFar));
    const Double4 leave = load<Double4>(s.leave);
    const Long4 maxSamples = Long4{} + box.maxSamples;
    const Long4 running = load<Long4>(s.running);

    // First the sums, as if no ray stopped at "one" within the batch: only
    // the stretch limits (t, the sample count, the support) end a lane
    // here. Each sum then waits on nothing but its own last addition.
    Double4 sums[kSteps];
    Long4 taken[kSteps];   // lanes that took the sample of the step
    Long4 counted[kSteps]; // samples counted after the step
    {
        Long4 live = running;
        Long4 samples = load<Long4>(s.samples);
        Double4 sum = load<Double4>(s.sum);
        for (int k = 0; k < kSteps; ++k) {
            const Double4 t = ts[k];
            live &= (t < tFar) & (samples < maxSamples) & (t <= leave);
            const Double4 v = load<Double4>(densities + k * kLanes) * kSampleWeight;
            // Adding +0 leaves a sum (never -0) as it is.
            sum = sum + (live ? v : Double4{});
            samples -= live;
            sums[k] = sum;
            taken[k] = live;
            counted[k] = samples;
        }
    }

    // Then where each lane stopped: at the first step whose sum reached
    // one (or came too close to a mark to tell), or at the first step it
    // could not take. Nothing after that step counts.
    const double margin = bounds.margin;
    Long4 halfSet = load<Long4>(s.halfSet);
    Long4 opaque = load<Long4>(s.opaque);
    Long4 unsure = load<Long4>(s.unsure);
    Double4 tHalf = load<Double4>(s.tHalf);
    Double4 tStop = load<Double4>(s.tStop);
    Double4 sum = load<Double4>(s.sum);
    Long4 samples = load<Long4>(s.samples);
    Long4 going = running;
    for (int k = 0; k < kSteps; ++k) {
        const Double4 t = ts[k];
        const Long4 ends = going & ~taken[k];
        tStop = ends ? t : tStop;
        going &= taken[k];
        const Double4 now = sums[k];
        const Long4 close = going & (((now >= kHalfOpaque - margin) & (now < kHalfOpaque + margin)) |
                                     ((now >= 1.0 - margin) & (now < 1.0 + margin)));
        const Long4 half = going & ~halfSet & (now >= kHalfOpaque + margin);
        tHalf = half ? t : tHalf;
        halfSet |= half;
        const Long4 full = going & (now >= 1.0 + margin);
        const Long4 stops = full | close;
        tStop = stops ? t : tStop;
        opaque |= full;
        unsure |= close;
        sum = going ? now : sum;
        samples = going ? counted[k] : samples;
        going &= ~stops;
    }
    store(s.t, toFloat(ts[kSteps]));
    store(s.running, going);
    store(s.samples, samples);
    store(s.halfSet, halfSet);
    store(s.opaque, opaque);
    store(s.unsure, unsure);
    store(s.tHalf, tHalf);
    store(s.tStop, tStop);
    store(s.sum, sum);
}

// The lane state moves through memory between batches, so the two builds
// below share it without passing vectors between differently compiled code.
[[gnu::target("avx2")]] void marchBatchAvx2(const BoxMarch& box,
                                            const VolumeLaneMarch::Bounds& bounds,
                                            VolumeLaneMarch::Lanes& s) {
    marchBatch<Avx>(box, bounds, s);
}

void marchBatchSse2(const BoxMarch& box, const VolumeLaneMarch::Bounds& bounds,
                    VolumeLaneMarch::Lanes& s) {
    marchBatch<Sse2>(box, bounds, s);
}

// How far a bounded sum can be from the exact one. Per sample: the single
// precision distance is within 2.1 units of its last place of the exact
// (three roundings in the sum of squares, halved by the root, one more in
// the root) and the quotient by the radius within 3.1; 1 - q adds half a
// unit; near the rim, where the two may disagree on inside or outside, the
// density is below k 3.1 units either way. So each density is within
// k 4 u (u = 2^-24) of the exact one, and each weighted sample within
// c 4 u, c = 0.2 k. The double roundings of both sums add at most
// 2^-52 (1 + c) per sample. Taken five times over, for every sample a ray
// can take.
double sumMargin(double falloff, int maxSamples) {
    const double weight = falloff * kSampleWeight;
    const double perSample = weight * 20.0 * 0x1p-24 + 1e-15 * (1.0 + weight);
    return perSample * double(std::max(maxSamples, 0));
}

bool hasAvx2() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

bool anyRunning(const VolumeLaneMarch::Lanes& s, const std::array<bool, kLanes>& busy) {
    for (int lane = 0; lane < kLanes; ++lane)
        if (busy[size_t(lane)] && s.running[lane])
            return true;
    return false;
}

} // namespace

VolumeLaneMarch::VolumeLaneMarch(const BoxMarch& box) : box_(box) {
    if (box_.falloff >= 0.0) {
        bounds_.inverseRadius = 1.0f / box_.halfZ;
        bounds_.margin = sumMargin(box_.falloff, box_.maxSamples);
    }
}

void VolumeLaneMarch::Load(const LaneRay& ray) {
    int lane = 0;
    while (busy_[size_t(lane)])
        ++lane;
    busy_[size_t(lane)] = true;
    ++busyCount_;
    rays_[size_t(lane)] = ray;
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
    lanes_.unsure[lane] = 0;
}

void VolumeLaneMarch::MarchUntilOneStops() {
    // Free lanes march too, on their last ray's values, but stay stopped.
    for (int lane = 0; lane < kLanes; ++lane)
        if (!busy_[size_t(lane)])
            lanes_.running[lane] = 0;
    const bool avx2 = hasAvx2();
    const int busyBefore = busyCount_;
    auto stillAll = [&] {
        int running = 0;
        for (int lane = 0; lane < kLanes; ++lane)
            running += busy_[size_t(lane)] && lanes_.running[lane] ? 1 : 0;
        return running == busyBefore;
    };
    do {
        if (avx2)
            marchBatchAvx2(box_, bounds_, lanes_);
        else
            marchBatchSse2(box_, bounds_, lanes_);
    } while (anyRunning(lanes_, busy_) && stillAll());
}

LaneResult VolumeLaneMarch::Release(int lane) {
    busy_[size_t(lane)] = false;
    --busyCount_;
    LaneResult result;
    result.ray = rays_[size_t(lane)];
    result.sum = lanes_.sum[lane];
    result.error = bounds_.margin;
    result.opaque = lanes_.opaque[lane] != 0;
    result.unsure = lanes_.unsure[lane] != 0;
    if (result.unsure)
        return result;
    float t = float(lanes_.tStop[lane]);
    if (!result.opaque) {
        // The rest of the march finds nothing; only where it ends matters.
        int samples = int(lanes_.samples[lane]);
        t = advanceFloatSteps(t, box_.step, lanes_.tFar[lane],
                              std::numeric_limits<double>::infinity(), samples, box_.maxSamples);
    }
    result.tHalf = lanes_.halfSet[lane] ? float(lanes_.tHalf[lane]) : t;
    return result;
}

} // namespace quill::volume
