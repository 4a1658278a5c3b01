#include "app/ViewCamera.h"

#include "base/KDIB.h"
#include "raster/KRenderer.h"
#include "scene/KColor3.h"
#include "scene/KScene3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using quill::ViewCamera;

class ViewCameraTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(surface.Create(401, 60, 32));
        ASSERT_TRUE(renderer.Attach(&surface, nullptr));
        renderer.SetProjection(KRenderer::kParallel);
        renderer.SetSortObjects(true);
        KColor3 white;
        white.flags = 1 | 0x400;
        white.colour = white.pointParam = 0xFFFFFF;
        scene.AddSphere({0, 0, 0, 1}, 3.0f, white);
        camera.SetLightFollowsCamera(true);
    }

    uint32_t Pixel(int x, int y) const {
        uint32_t value = 0;
        std::memcpy(&value, surface.Row(y) + 4 * x, sizeof value);
        return value;
    }

    KDIB surface;
    KRenderer renderer;
    KScene3D scene;
    ViewCamera camera;
};

TEST_F(ViewCameraTest, ZoomSliderGivesTheViewWidth) {
    camera.SetCamera(55.0, 13.0);
    EXPECT_EQ(camera.ZoomPosition(), 130);
    camera.SetZoomPosition(200);
    camera.Redraw(renderer, &scene, nullptr);
    EXPECT_NEAR(renderer.ViewWidth(), 2 * 55 * std::tan(20 * M_PI / 180), 1e-4);
    EXPECT_NEAR(renderer.ViewWidth(), 40.04f, 0.01f);
    EXPECT_EQ(renderer.Distance(), 55.0f);
    // The zoom slider keeps to 1..850.
    camera.SetCamera(55.0, 100.0);
    EXPECT_EQ(camera.ZoomPosition(), 850);
    camera.SetZoomPosition(0);
    EXPECT_EQ(camera.ZoomPosition(), 1);
}

TEST_F(ViewCameraTest, StereoDrawsTwoHalvesAndLeavesTheOddColumn) {
    camera.SetCamera(55.0, 10.0);
    camera.SetStereo(true);
    int fills = 0;
    camera.Redraw(renderer, &scene, [&] {
        ++fills;
        surface.Fill(0x00804020);
    });
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(renderer.ClipXMin(), 200.0f);
    EXPECT_EQ(renderer.ClipXMax(), 399.0f);
    // Both eyes see the sphere in the middle of their half.
    EXPECT_EQ(Pixel(100, 30), 0x00FFFFFFu);
    EXPECT_EQ(Pixel(300, 30), 0x00FFFFFFu);
    // Column 400 belongs to neither half.
    for (int y = 0; y < 60; ++y)
        EXPECT_EQ(Pixel(400, y), 0x00204080u);

    camera.SetStereo(false);
    camera.Redraw(renderer, &scene, nullptr);
    EXPECT_EQ(renderer.ClipXMin(), 0.0f);
    EXPECT_EQ(renderer.ClipXMax(), 400.0f);
}

TEST_F(ViewCameraTest, SlidersWrapOrStopAndTheLightComesFromTheViewer) {
    camera.SetAzimuthPosition(181);
    EXPECT_EQ(camera.AzimuthPosition(), -180);
    camera.SetAzimuthPosition(-181);
    EXPECT_EQ(camera.AzimuthPosition(), 180);
    camera.SetElevationPosition(120);
    EXPECT_EQ(camera.ElevationPosition(), 90);
    camera.SetElevationPosition(-20);
    camera.SetAzimuthPosition(-60);

    camera.Redraw(renderer, &scene, nullptr);
    // The camera sits at azimuth -60 degrees, elevation +20 (the negated
    // slider); the light 1000 units out in the same direction, which in view
    // space lies straight behind the eye.
    EXPECT_NEAR(renderer.Azimuth(), -60 * M_PI / 180, 1e-6);
    EXPECT_NEAR(renderer.Elevation(), 20 * M_PI / 180, 1e-6);
    EXPECT_NEAR(renderer.LightView().x, 0.0f, 1e-3f);
    EXPECT_NEAR(renderer.LightView().y, 0.0f, 1e-3f);
    EXPECT_NEAR(renderer.LightView().z, -(1000.0f - 50.0f), 1e-2f);

    // A camera further out than that (a very large molecule) still has the
    // light behind the eye, not behind the molecule.
    camera.SetCamera(1500.0, 10.0);
    camera.Redraw(renderer, &scene, nullptr);
    EXPECT_LT(renderer.LightView().z, -1000.0f);
}

TEST_F(ViewCameraTest, NothingHappensWithoutAScene) {
    int fills = 0;
    camera.Redraw(renderer, nullptr, [&] { ++fills; });
    EXPECT_EQ(fills, 0);
}

} // namespace
