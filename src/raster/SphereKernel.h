#pragma once

#include "raster/FloatColour.h"
#include "raster/FrameTarget.h"

#include <cstdint>
#include <utility>

// The per-row work of the ray-cast sphere, for the vector loops of the fast
// path. The arithmetic is exactly that of the plain loop in DrawSphere
// (KRenderer::ScreenToView, the ray-sphere hit, LightColour for the common
// materials), in the same order of operations, so both give the same bits.
//
// In perspective the rays start at the eye. In parallel projection they run
// parallel to the viewing axis, each through its pixel: a sphere is a disk
// with the same shading wherever it lies on the screen.
namespace quill::sphere {

// The camera as the sphere kernels cast rays with it.
struct Lens {
    bool perspective = false;
    float centreX = 0, centreY = 0; // viewport centre
    float invScale = 0, invDistance = 0;
    float eyeX = 0, eyeY = 0, eyeZ = 0; // the eye in view space
    // The viewport's pixels, inclusive.
    float clipXMin = 0, clipXMax = -1, clipYMin = 0, clipYMax = -1;
};

// What one sphere needs per pixel: the camera and the sphere.
struct Geometry : Lens {
    float centreDepth = 0;        // screen depth of the sphere centre
    float ox = 0, oy = 0, oz = 0; // the eye relative to the centre
    float c0 = 0;                 // |O|^2 - R^2 (rays from the eye)
    float radiusSquared = 0;      // R^2 (parallel rays)
    float scale = 0;
    float centreViewX = 0, centreViewY = 0, centreViewZ = 0;
    // No hit of this sphere has a w above this (a little above the w of its
    // nearest point); +infinity when no such bound is known.
    float wBound = 0;
};

// The common lighting: unlit, or diffuse only with one coefficient set and
// the directional light.
struct Shading {
    bool unlit = false;
    uint32_t unlitPixel = 0; // EncodePixel(base), for unlit spheres
    FloatColour base;
    float lightX = 0, lightY = 0, lightZ = 0;
    float lightLength = 0;
    float ambient = 0, diffuse = 0;
    // Every lit channel stays within [0, 256/255) where the sphere is drawn:
    // truncating it alone gives what EncodePixel's clamps would.
    bool channelsInRange = false;
};

// One row of pixels, x from first to last inclusive.
struct Row {
    int y = 0;
    int first = 0;
    int last = 0;
    float* depth = nullptr;     // depth row, indexed by x
    uint32_t* pixels = nullptr; // pixel row, indexed by x
};

// The pixel rectangle to cast rays through, inclusive. (No initialisers:
// sort entries hold it in a union.)
struct Rectangle {
    int left;
    int top;
    int right;
    int bottom;
};

// Drawing front to back: colours and stores where w is greater than what is
// stored, or equal to it with a drawing rank not below the stored one (and
// then stores the rank). Returns the rows written as [first, last], first >
// last when none.
std::pair<int, int> frontToBack(const Geometry& g, const Shading& s, const Rectangle& r,
                                const FrameTarget& t, int32_t rank);
// Drawing in order: colours and stores where the stored w <= w.
void immediate(const Geometry& g, const Shading& s, const Rectangle& r, const FrameTarget& t);
// Drawing in order, translucent: where the stored w <= w, the pixel becomes
// the blend of the lit colour over it (BlendColour with the weight
// keepBackground of the old pixel); no depth is stored.
void immediateTranslucent(const Geometry& g, const Shading& s, const Rectangle& r,
                          const FrameTarget& t, float keepBackground);

// The pixels of a row where the ray hits, for the lanes first..first+count-1
// (count at most 8): bit i of the result for lane i, and w and the hit point
// per lane (in view space). For the uncommon materials, which the caller
// lights itself.
struct Hits {
    float w[8];
    float x[8];
    float y[8];
    float z[8];
};
uint32_t hitsOf(const Geometry& g, int y, int first, int count, Hits& hits);

} // namespace quill::sphere
