#pragma once

#include "raster/SphereKernel.h"
#include "scene/KVector4.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quill::sphere {

// The pixels a sphere's rays are cast through: 1.1 screen radii and one pixel
// around the centre, limited to the viewport. False when that misses the
// viewport.
[[nodiscard]] bool boundsOf(const Lens& lens, float centreX, float centreY, float screenRadius,
                            Rectangle& bounds);

// The reach of a sphere: the part of its bounds whose rays can meet it. No
// pixel outside the reach gets a hit from the kernels' arithmetic, rounding
// included. It is empty (left > right or top > bottom) when no pixel of the
// bounds can, or there are none, and the bounds themselves when no closer
// bound is known (the sphere reaching the eye's side of the screen plane,
// values out of range).
//
// Spheres are held field by field, so that many are worked out at once.
class ReachBatch {
public:
    void Clear() { count_ = 0; }
    // centre is the sphere's centre (screen position and depth, view
    // position); the screen radius gives its bounds, the view radius its
    // outline.
    void Add(const KVector4& centreScreen, const KVector4& centreView, float screenRadius,
             float radius);
    [[nodiscard]] size_t Size() const { return count_; }
    // The reach of every sphere added, in the order added.
    void Find(const Lens& lens, std::vector<Rectangle>& reaches);

private:
    size_t count_ = 0;
    // Each with room for whole blocks of lanes past count_.
    std::vector<float> screenX_, screenY_, screenZ_, screenRadius_;
    std::vector<float> viewX_, viewY_, viewZ_, radius_;
};

// The reach of one sphere.
[[nodiscard]] Rectangle reachOf(const Lens& lens, const KVector4& centreScreen,
                                const KVector4& centreView, float screenRadius, float radius);

} // namespace quill::sphere
