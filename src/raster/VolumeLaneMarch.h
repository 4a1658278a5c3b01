#pragma once

#include "raster/VolumeSource.h"
#include "scene/KVector4.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace quill::volume {

// What every ray through one volume box shares.
struct BoxMarch {
    KVolumeBatchFunction batch = nullptr;
    float halfX = 0.0f, halfY = 0.0f, halfZ = 0.0f;
    int type = 0;
    KVector4 from{}; // the eye, relative to the box centre
    float step = 0.0f;
    int maxSamples = 0;
    // When the source's density is k (1 - d / halfZ) inside halfZ, k here
    // (negative: ask the batch). The sums are then bounded, not exact.
    double falloff = -1.0;
};

// A ray ready to take its first sample inside the source's support: t has
// already stepped over the empty samples before it, `samples` counts them.
struct LaneRay {
    int x = 0, y = 0;
    KVector4 direction{};
    float t = 0.0f, tFar = 0.0f;
    double leave = 0.0; // the support ends here; later samples give nothing
    int samples = 0;
};

// What a ray gathered: the summed density and the t of half opacity (or of
// the march's end).
//
// A bounded march knows the sum to within `error` either way, and the
// sample at which it reached one half (and one, where it stopped) exactly,
// unless it came too close to those marks to tell: then it is `unsure` and
// the ray must be marched exactly.
struct LaneResult {
    LaneRay ray; // as it entered its lane
    double sum = 0.0;
    double error = 0.0;
    float tHalf = 0.0f;
    bool opaque = false;
    bool unsure = false;
};

// Marches four rays of one box side by side, a sample of each per vector
// step, with the scalar march's samples, order and stopping rules per ray.
// A lane whose ray is finished takes the next ray at once.
//
// Two ways to get the densities: the source's batch, which gives the exact
// sums of the scalar march (each ray's sum is still added one sample at a
// time in order, so it is the same double); or, for a linear fall-off, in
// single precision right here, four to ten times cheaper, with a proven
// bound on how far each sum can be from the exact one.
class VolumeLaneMarch {
public:
    static constexpr int kLanes = 4;
    static constexpr int kSteps = 8; // samples per lane between two source calls

    explicit VolumeLaneMarch(const BoxMarch& box);

    // Takes the ray; when all lanes are busy, marches until some are done
    // and hands each finished ray to `finish`.
    template <class Finish> void Add(const LaneRay& ray, Finish&& finish) {
        Load(ray);
        if (busyCount_ == kLanes)
            MarchAndDrain(finish);
    }

    // Marches the rays still in the lanes to their ends.
    template <class Finish> void FinishAll(Finish&& finish) {
        while (busyCount_ > 0)
            MarchAndDrain(finish);
    }

    // The state of the rays in the lanes, one array element per lane.
    struct alignas(32) Lanes {
        float t[kLanes], tFar[kLanes], dx[kLanes], dy[kLanes], dz[kLanes];
        double tHalf[kLanes], tStop[kLanes]; // float values
        double leave[kLanes], sum[kLanes];
        int64_t samples[kLanes];
        int64_t running[kLanes], halfSet[kLanes], opaque[kLanes], unsure[kLanes]; // -1 or 0
    };

    // What a bounded march needs beyond the box.
    struct Bounds {
        float inverseRadius = 0.0f;
        double margin = 0.0; // how far a sum may be from the exact one
    };

private:
    template <class Finish> void MarchAndDrain(Finish& finish) {
        MarchUntilOneStops();
        for (int lane = 0; lane < kLanes; ++lane)
            if (busy_[size_t(lane)] && !lanes_.running[lane])
                finish(Release(lane));
    }

    void Load(const LaneRay& ray);
    void MarchUntilOneStops();
    LaneResult Release(int lane);

    BoxMarch box_;
    Bounds bounds_;
    Lanes lanes_{};
    std::array<bool, kLanes> busy_{};
    std::array<LaneRay, kLanes> rays_{};
    int busyCount_ = 0;
};

} // namespace quill::volume
