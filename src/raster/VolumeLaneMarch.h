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
struct LaneResult {
    int x = 0, y = 0;
    KVector4 direction{};
    double sum = 0.0;
    float tHalf = 0.0f;
};

// Marches four rays of one box side by side, a sample of each per vector
// step, with exactly the scalar march's operations and order per ray: the
// sum of a ray is still added one sample at a time in order, so it is the
// same double. A lane whose ray is finished takes the next ray at once.
class VolumeLaneMarch {
public:
    static constexpr int kLanes = 4;
    static constexpr int kSteps = 8; // samples per lane between two source calls

    explicit VolumeLaneMarch(const BoxMarch& box) : box_(box) {}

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
        int64_t running[kLanes], halfSet[kLanes], opaque[kLanes]; // -1 or 0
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
    Lanes lanes_{};
    std::array<bool, kLanes> busy_{};
    std::array<int, kLanes> laneX_{}, laneY_{};
    std::array<float, kLanes> laneW_{}; // the direction's fourth word
    int busyCount_ = 0;
};

} // namespace quill::volume
