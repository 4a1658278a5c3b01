#pragma once

#include "raster/KRenderer.h"
#include "scene/KVector4.h"

#include <span>

// The camera's world-to-view turn and view-to-screen projection, written
// once for single floats and for vectors of them, so that points transformed
// in batches get exactly the bits KRenderer::WorldToView and ViewToScreen
// give one point at a time.
namespace quill {

struct ViewTransform {
    float eyeX = 0, eyeY = 0, eyeZ = 0;
    float cosAzimuth = 1, sinAzimuth = 0;
    float cosElevation = 1, sinElevation = 0;
    float cosRoll = 1, sinRoll = 0;
    bool perspective = false;
    float distance = 0;
    float scale = 0;
    float centreX = 0, centreY = 0;
};

template <class F> struct Point3 { F x, y, z; };

// Azimuth turns about the world z axis, elevation tilts towards it, roll
// turns about the viewing axis; view y is negated so that it grows down the
// screen, and view z so that it grows away from the eye.
template <class F>
[[gnu::always_inline]] inline Point3<F> worldToView(const ViewTransform& t, F x, F y, F z) {
    const F dx = x - t.eyeX;
    const F dy = y - t.eyeY;
    const F dz = z - t.eyeZ;
    const F x1 = dx * t.cosAzimuth + dy * t.sinAzimuth;
    const F y1 = dy * t.cosAzimuth - dx * t.sinAzimuth;
    const F z2 = x1 * t.cosElevation + dz * t.sinElevation;
    const F u = dz * t.cosElevation - x1 * t.sinElevation;
    return {y1 * t.cosRoll - u * t.sinRoll, -(y1 * t.sinRoll + u * t.cosRoll), -z2};
}

// Perspective divides by the view depth (never less than 1e-6 from the
// eye: a depth that is no number divides as 1e-6 too); both projections
// scale the depth alike.
template <class F>
[[gnu::always_inline]] inline Point3<F> viewToScreen(const ViewTransform& t, Point3<F> view) {
    if (t.perspective) {
        const F size = view.z < 0.0f ? -view.z : view.z;
        const F depth = size >= 1e-6f ? size : F{} + 1e-6f;
        const F s = t.distance * t.scale / depth;
        return {view.x * s + t.centreX, view.y * s + t.centreY, view.z * t.scale};
    }
    return {view.x * t.scale + t.centreX, view.y * t.scale + t.centreY, view.z * t.scale};
}

// View and screen position (w = 1) of every point of `world` into `out`,
// which holds as many.
void transformPoints(const ViewTransform& t, std::span<const KVector4> world,
                     std::span<TransformedVertex> out);

} // namespace quill
