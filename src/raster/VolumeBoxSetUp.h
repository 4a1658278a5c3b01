#pragma once

#include "raster/VolumeSource.h"
#include "scene/KVector4.h"

#include <cstdint>

namespace quill::volume {

// A volume box made ready for its rays: everything the march of its pixels
// reads, taken from the frame when the box was drawn.
struct BoxSetUp {
    KVolumeDensityFunction density = nullptr;
    KVolumeBatchFunction batch = nullptr; // null: one sample at a time
    double falloff = -1.0; // k of a linear fall-off, negative: none
    float halfX = 0.0f, halfY = 0.0f, halfZ = 0.0f;
    int type = 0;
    float step = 0.0f;
    KVector4 from{}; // the eye relative to the box centre, in world axes
    KVector4 centreView{};
    KVector4 centreScreen{};
    int left = 0, right = 0, top = 0, bottom = 0; // pixels, inside the viewport
    double support = -1.0;     // the source's support radius, negative: none
    double reachPixels = -1.0; // rays farther from the centre's pixel miss it
    uint32_t colour = 0;
};

} // namespace quill::volume
