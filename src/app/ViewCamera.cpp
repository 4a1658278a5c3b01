/*
 * Keeps slider positions as ints (whole degrees, tenths for zoom and distance), with each optional
 * slider as a std::optional. Redraw turns them into the renderer's state: distance and zoom angle
 * are read back from their sliders when these exist, then the lights are set, the background is
 * filled, and one or two DrawEye calls set camera and viewport and render. SetCamera writes both
 * the doubles and the sliders, so a later Redraw sees the truncated slider values. The light comes
 * either from its own sliders or from the camera's angles.
 */
#include "app/ViewCamera.h"

#include "raster/KRenderer.h"
#include "scene/KScene3D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quill {
namespace {

constexpr double kDegrees = std::numbers::pi / 180.0;
// The light stands this far out in its direction.
constexpr double kLightDistance = 1000.0;
constexpr int kInitialZoomPosition = 100;
constexpr int kInitialDistancePosition = 600;

// This is a single jump to the opposite end, not a modulo: 181 and 400 both give -180. Callers
// with larger angles reduce them first.
int wrapped(int value, int low, int high) {
    if (value < low)
        return high;
    if (value > high)
        return low;
    return value;
}

} // namespace

// Only the zoom slider exists at first; distance, roll and the light sliders start absent.
ViewCamera::ViewCamera() : zoom_(kInitialZoomPosition) {}

void ViewCamera::SetAzimuthPosition(int degrees) {
    azimuth_ = wrapped(degrees, kAzimuthMin, kAzimuthMax);
}

void ViewCamera::SetElevationPosition(int degrees) {
    elevation_ = std::clamp(degrees, kElevationMin, kElevationMax);
}

void ViewCamera::SetZoomPosition(int tenthsOfDegrees) {
    // Ignored while there is no zoom slider, so zoom_ stays nullopt.
    if (zoom_)
        zoom_ = std::clamp(tenthsOfDegrees, kZoomMin, kZoomMax);
}

void ViewCamera::SetRollPosition(int degrees) {
    if (roll_)
        roll_ = std::clamp(degrees, -180, 180);
}

void ViewCamera::SetCamera(double distance, double zoomAngle) {
    distance_ = distance;
    zoomAngle_ = zoomAngle;
    if (distanceSlider_)
        distanceSlider_ = std::clamp(int(distance * 10.0), kDistanceMin, kDistanceMax);
    if (zoom_)
        zoom_ = std::clamp(int(zoomAngle * 10.0), kZoomMin, kZoomMax);
}

void ViewCamera::SetHasDistanceSlider(bool has) {
    distanceSlider_ = has ? std::optional<int>(kInitialDistancePosition) : std::nullopt;
}

void ViewCamera::SetHasZoomSlider(bool has) {
    zoom_ = has ? std::optional<int>(kInitialZoomPosition) : std::nullopt;
}

void ViewCamera::SetHasRollSlider(bool has) {
    roll_ = has ? std::optional<int>(0) : std::nullopt;
}

void ViewCamera::SetHasLightSliders(bool has) {
    // Re-creating the sliders puts them back at their initial positions.
    lightAzimuth_ = has ? std::optional<int>(initialLightAzimuth_) : std::nullopt;
    lightElevation_ = has ? std::optional<int>(initialLightElevation_) : std::nullopt;
}

// Only with the light sliders: they take the azimuth and the negated
// elevation.
void ViewCamera::SetLightAngles(int azimuth, int elevation) {
    if (!lightAzimuth_ || !lightElevation_)
        return;
    lightAzimuth_ = wrapped(azimuth, kAzimuthMin, kAzimuthMax);
    lightElevation_ = std::clamp(-elevation, kElevationMin, kElevationMax);
}

double ViewCamera::ViewWidth() const {
    return 2.0 * distance_ * std::tan(zoomAngle_ * kDegrees);
}

void ViewCamera::Redraw(KRenderer& renderer, const KScene3D* scene,
                        const std::function<void()>& fillBackground) {
    if (!scene)
        return;
    // The elevation is passed negated because SetLightAngles negates it back, so the light sliders
    // equal the camera's positions. This has an effect only while those sliders exist.
    if (lightFollowsCamera_)
        SetLightAngles(azimuth_, -elevation_);
    // Each redraw overwrites distance_ and zoomAngle_ from the sliders, so exact SetCamera values
    // last only where a slider is absent.
    if (distanceSlider_)
        distance_ = *distanceSlider_ / 10.0;
    if (zoom_)
        zoomAngle_ = *zoom_ / 10.0;
    // Computed once, so both stereo eyes share one view width. For example, distance 50 and 10
    // degrees give 2 × 50 × tan(10°) ≈ 17.63.
    const double viewWidth = ViewWidth();
    if (roll_)
        renderer.SetRoll(float(*roll_ * kDegrees));
    SetLights(renderer);
    // Filled once before the eyes, so in stereo both halves share one fill.
    if (fillBackground)
        fillBackground();
    const int eyes = stereo_ ? 2 : 1;
    for (int eye = 0; eye < eyes; ++eye)
        DrawEye(renderer, *scene, eye, eyes, viewWidth);
}

// The light comes from the light sliders when they exist, otherwise from
// the camera's own direction: the molecule is lit from the viewer.
void ViewCamera::SetLights(KRenderer& renderer) const {
    const bool fromLightSliders = lightAzimuth_ && lightElevation_;
    const double azimuth = (fromLightSliders ? *lightAzimuth_ : azimuth_) * kDegrees;
    // The elevation is negated, as in DrawEye, so the light direction follows the same sign
    // convention as the camera.
    const double elevation = -(fromLightSliders ? *lightElevation_ : elevation_) * kDegrees;
    // Beyond the eye however far out the camera stands (for a large
    // molecule), or the light would come from behind.
    const double out = std::max(kLightDistance, 2.0 * distance_);
    // Spherical to Cartesian, with w = 1 for a point: azimuth 0 and elevation 0 put the light at
    // (out, 0, 0).
    const KVector4 light{float(std::cos(azimuth) * std::cos(elevation) * out),
                         float(std::sin(azimuth) * std::cos(elevation) * out),
                         float(std::sin(elevation) * out), 1.0f};
    renderer.SetLights(light, light);
}

void ViewCamera::DrawEye(KRenderer& renderer, const KScene3D& scene, int eye, int eyes,
                         double viewWidth) const {
    // The first eye uses azimuth_ itself, and the second is stereoAngle_ degrees further round.
    const double azimuth = (azimuth_ + eye * stereoAngle_) * kDegrees;
    const double elevation = -elevation_ * kDegrees;
    renderer.SetCameraFromTarget(target_, float(azimuth), float(elevation), float(distance_),
                                 float(viewWidth));
    const int width = renderer.SurfaceWidth();
    const int height = renderer.SurfaceHeight();
    if (eyes == 2) {
        // The viewport bounds are inclusive pixels: with width 800, eye 0 covers 0..399 and eye 1
        // covers 400..799.
        const int half = width / 2;
        renderer.SetViewport(eye * half, 0, eye * half + half - 1, height - 1);
    } else {
        renderer.SetViewport(0, 0, width - 1, height - 1);
    }
    // Each eye begins its own frame before the scene is rendered into its viewport.
    renderer.BeginFrame();
    renderer.RenderObjectList(&scene);
}

} // namespace quill
