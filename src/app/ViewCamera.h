#pragma once

#include "scene/KVector4.h"

#include <functional>
#include <optional>

class KRenderer;
class KScene3D;

namespace quill {

// The camera of the 3D view, as its sliders hold it, and the redraw that
// turns it into the renderer's camera, lights and viewports.
//
// Slider positions are whole degrees (zoom and distance in tenths). A slider
// the view did not create is absent (std::nullopt); the view then keeps its
// own distance and zoom angle. The 3D view window owns the sliders and copies
// their positions here; the command-line renderer drives this directly.
class ViewCamera {
public:
    // Slider ranges, inclusive.
    static constexpr int kAzimuthMin = -180;
    static constexpr int kAzimuthMax = 180;
    static constexpr int kElevationMin = -90;
    static constexpr int kElevationMax = 90;
    static constexpr int kZoomMin = 1;
    static constexpr int kZoomMax = 850;
    static constexpr int kDistanceMin = 1;
    static constexpr int kDistanceMax = 5000;

    // The sliders the main window creates: azimuth, elevation and zoom.
    ViewCamera();

    // Azimuth wraps around (past 180 it continues at -180); elevation and
    // zoom stop at the ends of their ranges.
    void SetAzimuthPosition(int degrees);
    void SetElevationPosition(int degrees);
    void SetZoomPosition(int tenthsOfDegrees);
    [[nodiscard]] int AzimuthPosition() const { return azimuth_; }
    [[nodiscard]] int ElevationPosition() const { return elevation_; }
    [[nodiscard]] std::optional<int> ZoomPosition() const { return zoom_; }

    // Stores the distance and zoom angle and moves the distance and zoom
    // sliders (when they exist) to trunc(value x 10).
    void SetCamera(double distance, double zoomAngle);
    void SetStereo(bool stereo) { stereo_ = stereo; }
    [[nodiscard]] bool IsStereo() const { return stereo_; }
    void SetLightFollowsCamera(bool follows) { lightFollowsCamera_ = follows; }
    // Creates or removes the optional sliders (distance, roll, the two light
    // sliders) as the view's flags ask.
    void SetHasDistanceSlider(bool has);
    void SetHasZoomSlider(bool has);
    void SetHasRollSlider(bool has);
    void SetHasLightSliders(bool has);
    void SetRollPosition(int degrees);
    void SetTarget(const KVector4& target) { target_ = target; }

    [[nodiscard]] double Distance() const { return distance_; }
    [[nodiscard]] double ZoomAngle() const { return zoomAngle_; }
    // The visible width at the target: 2 x distance x tan(zoom angle).
    [[nodiscard]] double ViewWidth() const;

    // A redraw: reads the sliders, sets the lights, fills the picture
    // (fillBackground), then draws the scene once, or twice side by side for
    // stereo with the second eye stereoAngle degrees further round. Nothing
    // happens without a scene.
    void Redraw(KRenderer& renderer, const KScene3D* scene,
                const std::function<void()>& fillBackground);

private:
    void SetLightAngles(int azimuth, int elevation);
    void SetLights(KRenderer& renderer) const;
    void DrawEye(KRenderer& renderer, const KScene3D& scene, int eye, int eyes,
                 double viewWidth) const;

    int azimuth_ = -60;
    int elevation_ = -20;
    std::optional<int> zoom_;
    std::optional<int> distanceSlider_;
    std::optional<int> roll_;
    std::optional<int> lightAzimuth_;
    std::optional<int> lightElevation_;
    double distance_ = 50.0;
    double zoomAngle_ = 10.0;
    double stereoAngle_ = 5.0;
    int initialLightAzimuth_ = 0;
    int initialLightElevation_ = -20;
    bool stereo_ = false;
    bool lightFollowsCamera_ = false;
    KVector4 target_{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace quill
