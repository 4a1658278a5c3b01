// The camera of the renderer: where it stands, the three transforms between
// world, view and screen, the start of a frame and the per-object vertex
// transform.
#include "raster/KRenderer.h"
#include "raster/RasterMath.h"
#include "raster/ViewTransform.h"

#include <cmath>
#include <numbers>

namespace {

// Used only by SetCameraFromEye, to turn the look azimuth into the azimuth from the target back to
// the eye.
constexpr float kPi = std::numbers::pi_v<float>;

} // namespace

// Stores the same angles that SetCameraFromTarget takes, so that eye = target + distance × (cos
// el·cos az, cos el·sin az, sin el) holds for both setters. The target is placed at distance along
// the look direction.
void KRenderer::SetCameraFromEye(const KVector4& eye, float lookAzimuth, float lookElevation,
                                 float distance, float viewWidth) {
    eye_ = {eye.x, eye.y, eye.z, 1.0f};
    // Only an exact zero is replaced, which keeps invDistance_ finite. Negative distances are kept
    // and put the target behind the look direction.
    distance_ = distance == 0.0f ? 0.0001f : distance;
    invDistance_ = 1.0f / distance_;
    // Looking along +x (azimuth 0, elevation 0) stores azimuth −π and elevation 0, which is the
    // direction from the target towards the eye.
    azimuth_ = lookAzimuth - kPi;
    elevation_ = -lookElevation;
    const float cosB = std::cos(lookElevation);
    target_ = {eye_.x + distance_ * (cosB * std::cos(lookAzimuth)),
               eye_.y + distance_ * (cosB * std::sin(lookAzimuth)),
               eye_.z + distance_ * std::sin(lookElevation), 1.0f};
    viewWidth_ = viewWidth;
}

void KRenderer::SetCameraFromTarget(const KVector4& target, float azimuth, float elevation,
                                    float distance, float viewWidth) {
    target_ = {target.x, target.y, target.z, 1.0f};
    // Any distance with magnitude up to 0.0001, of either sign, becomes +0.0001. A larger negative
    // distance is kept, which puts the eye on the opposite side of the target.
    distance_ = std::fabs(distance) <= 0.0001f ? 0.0001f : distance;
    invDistance_ = 1.0f / distance_;
    azimuth_ = azimuth;
    elevation_ = elevation;
    const float cosB = std::cos(elevation);
    eye_ = {target_.x + distance_ * (cosB * std::cos(azimuth)),
            target_.y + distance_ * (cosB * std::sin(azimuth)),
            target_.z + distance_ * std::sin(elevation), 1.0f};
    viewWidth_ = viewWidth;
}

// Must run after the camera is set and before any transform of the frame, because every transform
// below reads the sines, cosines and scale cached here. When not ready it returns and leaves the
// previous frame's cache in place.
void KRenderer::BeginFrame() {
    if (!ready_)
        return;
    cosAzimuth_ = std::cos(azimuth_);
    sinAzimuth_ = std::sin(azimuth_);
    cosElevation_ = std::cos(elevation_);
    sinElevation_ = std::sin(elevation_);
    cosRoll_ = std::cos(roll_);
    sinRoll_ = std::sin(roll_);
    // The back angles serve ViewDirectionToWorld. Since cos(−a) = cos a and sin(−a) = −sin a,
    // these only flip the sines.
    cosBackAzimuth_ = std::cos(-azimuth_);
    sinBackAzimuth_ = std::sin(-azimuth_);
    cosBackElevation_ = std::cos(-elevation_);
    sinBackElevation_ = std::sin(-elevation_);
    cosBackRoll_ = std::cos(-roll_);
    sinBackRoll_ = std::sin(-roll_);
    // Pixels per world unit: a viewport 800 pixels wide showing 20 units gives 40. A zero result
    // is replaced so that invScale_ stays finite.
    scale_ = float(viewportWidth_) / viewWidth_;
    if (scale_ == 0.0f)
        scale_ = 0.01f;
    invScale_ = 1.0f / scale_;
    // In view space the eye is the origin.
    eyeView_ = {0.0f, 0.0f, 0.0f, 1.0f};
    // The lights are converted only after the cache above is filled, because WorldToView reads it.
    light1View_ = WorldToView(light1_);
    light2View_ = WorldToView(light2_);
    light2ViewLength_ = quill::lengthOf(light2View_.x, light2View_.y, light2View_.z);
    depth_->Clear();
    depthTiles_.Reset();
    // The store and the three current spans are reset together, so no span still points into the
    // cleared store.
    transformStore_.clear();
    vertices_ = {};
    normals_ = {};
    transformed_ = {};
}

KVector4 KRenderer::WorldToView(const KVector4& worldPos) const {
    const quill::Point3<float> view =
        quill::worldToView(CurrentView(), worldPos.x, worldPos.y, worldPos.z);
    return {view.x, view.y, view.z, 1.0f};
}

// Built fresh on each call from the state cached by BeginFrame.
quill::ViewTransform KRenderer::CurrentView() const {
    return {.eyeX = eye_.x,
            .eyeY = eye_.y,
            .eyeZ = eye_.z,
            .cosAzimuth = cosAzimuth_,
            .sinAzimuth = sinAzimuth_,
            .cosElevation = cosElevation_,
            .sinElevation = sinElevation_,
            .cosRoll = cosRoll_,
            .sinRoll = sinRoll_,
            .perspective = projection_ == kPerspective,
            .distance = distance_,
            .scale = scale_,
            .centreX = centreX_,
            .centreY = centreY_};
}

// Rotates by azimuth, then elevation, then roll, with no eye translation and no projection, so it
// suits normals and light directions. The y result is negated and the z result is minus the
// elevation-rotated x component.
KVector4 KRenderer::WorldDirectionToView(const KVector4& worldDir) const {
    const float x1 = worldDir.x * cosAzimuth_ + worldDir.y * sinAzimuth_;
    const float y1 = worldDir.y * cosAzimuth_ - worldDir.x * sinAzimuth_;
    const float z2 = x1 * cosElevation_ + worldDir.z * sinElevation_;
    const float u = worldDir.z * cosElevation_ - x1 * sinElevation_;
    return {y1 * cosRoll_ - u * sinRoll_, -(y1 * sinRoll_ + u * cosRoll_), -z2, 1.0f};
}

// The three rotations of WorldToView undone in reverse order, each with the
// cached sine and cosine of its negated angle.
KVector4 KRenderer::ViewDirectionToWorld(const KVector4& viewDir) const {
    // The two sign flips of WorldDirectionToView's result are undone first, then roll, elevation
    // and azimuth follow in turn.
    const float z2 = -viewDir.z;
    const float up = -viewDir.y;
    const float y1 = viewDir.x * cosBackRoll_ - up * sinBackRoll_;
    const float u = up * cosBackRoll_ + viewDir.x * sinBackRoll_;
    const float x1 = z2 * cosBackElevation_ + u * sinBackElevation_;
    const float dz = u * cosBackElevation_ - z2 * sinBackElevation_;
    return {x1 * cosBackAzimuth_ + y1 * sinBackAzimuth_,
            y1 * cosBackAzimuth_ - x1 * sinBackAzimuth_, dz, 1.0f};
}

KVector4 KRenderer::ViewToScreen(const KVector4& viewPos) const {
    const quill::Point3<float> screen =
        quill::viewToScreen(CurrentView(), quill::Point3<float>{viewPos.x, viewPos.y, viewPos.z});
    return {screen.x, screen.y, screen.z, 1.0f};
}

// Inverse of the screen mapping. With centre 400 and scale 40, screen x 480 gives x 2. In
// orthographic mode that is the view x. In perspective with distance 10 and screen z 400, e = 10
// and f = 1, so view x is 2 and view z is 10.
KVector4 KRenderer::ScreenToView(const KVector4& screenPos) const {
    const float x = (screenPos.x - centreX_) * invScale_;
    if (projection_ == kPerspective) {
        const float e = invScale_ * screenPos.z;
        const float f = invDistance_ * e;
        return {f * x, f * invScale_ * (screenPos.y - centreY_), e, 1.0f};
    }
    return {x, (screenPos.y - centreY_) * invScale_, screenPos.z * invScale_, 1.0f};
}

// Appends this object's transforms after those already made this frame, makes them current, and
// returns the smallest screen z. With no vertices it returns kNoDepth and makes an empty range
// current at the end of the store.
float KRenderer::TransformVertices(std::span<const KVector4> vertices,
                                   std::span<const KVector4> normals) {
    if (vertices.empty()) {
        MakeCurrent({}, {}, transformStore_.size(), 0);
        return kNoDepth;
    }
    const size_t first = transformStore_.size();
    TransformInto(vertices, first);
    // Growing the store can move its elements, so transformed_ is taken only after TransformInto
    // has finished.
    MakeCurrent(vertices, normals, first, vertices.size());
    return NearestDepth(transformed_);
}

// Returns kNoDepth when the span is empty or no z is below it.
float KRenderer::NearestDepth(std::span<const quill::TransformedVertex> vertices) {
    float nearest = kNoDepth;
    for (const quill::TransformedVertex& vertex : vertices)
        if (vertex.screen.z < nearest)
            nearest = vertex.screen.z;
    return nearest;
}

void KRenderer::TransformInto(std::span<const KVector4> vertices, size_t first) {
    transformStore_.resize(first + vertices.size());
    quill::transformPoints(CurrentView(), vertices,
                           std::span(transformStore_).subspan(first, vertices.size()));
}

void KRenderer::MakeCurrent(std::span<const KVector4> vertices, std::span<const KVector4> normals,
                            size_t first, size_t count) {
    vertices_ = vertices;
    normals_ = normals;
    // Stays valid only until the store is next resized or cleared.
    transformed_ = std::span<const quill::TransformedVertex>(transformStore_).subspan(first, count);
}
