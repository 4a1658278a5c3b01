/*
 * Checks KRenderer's camera and transforms on the renderer RasterFixture provides. The tests cover
 * placing the camera from a target or from an eye, world to view to screen and back, viewport
 * centres and clipping, and the depth buffer. They also cover attach and detach, and that the
 * batched vertex transform matches the one-point functions bit for bit. Tests that transform
 * points set the camera, then call BeginFrame, then transform.
 */
#include "RasterFixture.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <span>
#include <vector>

namespace {

using quill::test::RasterFixture;

// A point in homogeneous form, with w = 1.
KVector4 vec(float x, float y, float z) {
    return {x, y, z, 1.0f};
}

class KRendererCamera : public RasterFixture {};

TEST_F(KRendererCamera, TargetProjectsToViewportCentreAtDistanceTimesScale) {
    KDIB wide;
    ASSERT_TRUE(wide.Create(64, 48, 32));
    ASSERT_TRUE(renderer.Attach(&wide, nullptr));
    const KVector4 target = vec(1.5f, -2.0f, 0.25f);
    for (int projection : {KRenderer::kParallel, KRenderer::kPerspective}) {
        renderer.SetProjection(projection);
        // The expected screen depth is the distance times the image width over the last argument:
        // 55 * 64 / 40 = 88, under either projection.
        renderer.SetCameraFromTarget(target, 0.7f, -0.3f, 55.0f, 40.0f);
        renderer.BeginFrame();
        const KVector4 view = renderer.WorldToView(target);
        EXPECT_NEAR(view.x, 0.0f, 1e-4f);
        EXPECT_NEAR(view.y, 0.0f, 1e-4f);
        EXPECT_NEAR(view.z, 55.0f, 1e-4f);
        const KVector4 screen = renderer.ViewToScreen(view);
        // The target lands on the centre of the 64 by 48 image, (32, 24), under both projections.
        EXPECT_NEAR(screen.x, 32.0f, 1e-3f) << projection;
        EXPECT_NEAR(screen.y, 24.0f, 1e-3f);
        EXPECT_NEAR(screen.z, 55.0f * 64.0f / 40.0f, 1e-3f);
        // ScreenToView takes a screen point back to its view point.
        const KVector4 off = renderer.ViewToScreen(vec(3.0f, -1.0f, 50.0f));
        const KVector4 back = renderer.ScreenToView(off);
        EXPECT_NEAR(back.x, 3.0f, 1e-4f);
        EXPECT_NEAR(back.y, -1.0f, 1e-4f);
        EXPECT_NEAR(back.z, 50.0f, 1e-4f);
    }
}

TEST_F(KRendererCamera, ViewportCentresAndClamping) {
    KDIB screen;
    ASSERT_TRUE(screen.Create(640, 480, 32));
    ASSERT_TRUE(renderer.Attach(&screen, nullptr));
    renderer.SetViewport(0, 0, 639, 479);
    // The centre is halfway between the left edge and one past the right: (0 + 640) / 2 = 320, and
    // for the viewport starting at 320, (320 + 640) / 2 = 480.
    EXPECT_EQ(renderer.CentreX(), 320.0f);
    EXPECT_EQ(renderer.CentreY(), 240.0f);
    renderer.SetViewport(320, 0, 639, 479);
    EXPECT_EQ(renderer.CentreX(), 480.0f);

    KDIB small;
    ASSERT_TRUE(small.Create(200, 100, 32));
    ASSERT_TRUE(renderer.Attach(&small, nullptr));
    // A viewport reaching outside the 200 by 100 image is clipped to the image's last pixel
    // indices, 199 and 99.
    renderer.SetViewport(-5, -5, 10000, 10000);
    EXPECT_EQ(renderer.ClipXMin(), 0.0f);
    EXPECT_EQ(renderer.ClipXMax(), 199.0f);
    EXPECT_EQ(renderer.ClipYMin(), 0.0f);
    EXPECT_EQ(renderer.ClipYMax(), 99.0f);
}

TEST_F(KRendererCamera, TinyDistancesAreReplacedOnlyWhereTheCameraOrbits) {
    renderer.SetCameraFromTarget(vec(0, 0, 0), 0, 0, -5e-5f, 10);
    // Placing from a target replaces the tiny negative distance with 0.0001, while placing from
    // the eye keeps -5e-5 and replaces only an exact zero.
    EXPECT_EQ(renderer.Distance(), 0.0001f);
    renderer.SetCameraFromEye(vec(0, 0, 0), 0, 0, -5e-5f, 10);
    EXPECT_EQ(renderer.Distance(), -5e-5f);
    renderer.SetCameraFromEye(vec(0, 0, 0), 0, 0, 0.0f, 10);
    EXPECT_EQ(renderer.Distance(), 0.0001f);
}

TEST_F(KRendererCamera, CameraFromEyeLooksAlongItsDirection) {
    const float half = std::numbers::pi_v<float> / 2;
    // The eye at (1, 2, 3), with the first angle a quarter turn, looks along +y, so at distance 4
    // the target is (1, 6, 3).
    renderer.SetCameraFromEye(vec(1, 2, 3), half, 0.0f, 4.0f, 10.0f);
    EXPECT_NEAR(renderer.Target().x, 1.0f, 1e-5f);
    EXPECT_NEAR(renderer.Target().y, 6.0f, 1e-5f);
    EXPECT_NEAR(renderer.Target().z, 3.0f, 1e-5f);
    renderer.BeginFrame();
    // The eye sees its target straight ahead at the camera distance.
    const KVector4 view = renderer.WorldToView(renderer.Target());
    EXPECT_NEAR(view.x, 0.0f, 1e-5f);
    EXPECT_NEAR(view.y, 0.0f, 1e-5f);
    EXPECT_NEAR(view.z, 4.0f, 1e-5f);
}

TEST_F(KRendererCamera, DirectionsTurnBetweenWorldAndViewAxes) {
    renderer.SetCameraFromTarget(vec(0, 0, 0), 1.1f, 0.4f, 20, 10);
    renderer.SetRoll(0.3f);
    renderer.BeginFrame();
    const KVector4 world = vec(0.3f, -1.2f, 2.5f);
    // Turning a direction to view axes and back must leave it unchanged, here with a roll set as
    // well as both angles.
    const KVector4 there = renderer.ViewDirectionToWorld(renderer.WorldDirectionToView(world));
    EXPECT_NEAR(there.x, world.x, 1e-5f);
    EXPECT_NEAR(there.y, world.y, 1e-5f);
    EXPECT_NEAR(there.z, world.z, 1e-5f);
    // A point's view position is its offset from the eye turned to view axes.
    const KVector4 asPoint = renderer.WorldToView(world);
    const KVector4 asOffset = renderer.WorldDirectionToView(
        vec(world.x - renderer.Eye().x, world.y - renderer.Eye().y, world.z - renderer.Eye().z));
    EXPECT_NEAR(asPoint.x, asOffset.x, 1e-4f);
    EXPECT_NEAR(asPoint.y, asOffset.y, 1e-4f);
    EXPECT_NEAR(asPoint.z, asOffset.z, 1e-4f);
}

TEST_F(KRendererCamera, BeginFrameClearsDepthAndEmptyObjectsSortFirst) {
    renderer.SetDepth(3, 4, 0.5f);
    EXPECT_EQ(renderer.GetDepth(3, 4), 0.5f);
    // Depth reads outside the buffer return 0 instead of failing.
    EXPECT_EQ(renderer.GetDepth(-1, 4), 0.0f);
    EXPECT_EQ(renderer.GetDepth(kWidth, 0), 0.0f);
    renderer.BeginFrame();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(renderer.GetDepth(x, y), 0.0f);
    // Transforming no vertices gives 1e10, which the largest-first depth order puts before any
    // real depth.
    EXPECT_EQ(renderer.TransformVertices({}, {}), 1e10f);
}

TEST_F(KRendererCamera, FixtureCameraPutsVerticesOnTheirPixels) {
    AddVertex(7, 9, 3);
    UseVertices();
    // The fixture's camera maps a vertex's x, y and z straight to screen x, y and depth, so (7, 9,
    // 3) lands on pixel (7, 9).
    const KVector4 screen = renderer.Transformed()[0].screen;
    EXPECT_EQ(screen.x, 7.0f);
    EXPECT_EQ(screen.y, 9.0f);
    EXPECT_EQ(screen.z, 3.0f);
}

TEST_F(KRendererCamera, DetachedRendererIgnoresDrawing) {
    AddVertex(7, 9, 3);
    AddVertex(17, 9, 3);
    UseVertices();
    renderer.Detach();
    EXPECT_FALSE(renderer.IsReady());
    renderer.BeginFrame();
    renderer.DrawLine(0, 1);
    EXPECT_TRUE(LitPixels().empty());
    KDIB paletted;
    ASSERT_TRUE(paletted.Create(8, 8, 8));
    // Attach refuses an 8-bit image as well as a null one.
    EXPECT_FALSE(renderer.Attach(&paletted, nullptr));
    EXPECT_FALSE(renderer.Attach(nullptr, nullptr));
}

} // namespace

namespace {

// Vertices are transformed eight at a time where the processor allows; every
// count, both projections and points at the eye or no number at all give the
// very bits of WorldToView and ViewToScreen one point at a time.
TEST_F(KRendererCamera, BatchTransformGivesTheBitsOfOnePointAtATime) {
    // Nineteen points give every count from 0 to 19, covering whole groups of eight and every
    // remainder.
    std::vector<KVector4> points;
    for (int i = 0; i < 19; ++i)
        points.push_back(
            vec(0.37f * float(i) - 3.0f, 1.0f / float(i + 3), 2.5f - 0.61f * float(i)));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN in x and in z checks that NaN comes out of the batch exactly as it does from the
    // single-point path.
    points[5] = vec(nan, 1.0f, 2.0f);
    points[9] = vec(1.0f, 2.0f, nan);
    for (int projection : {KRenderer::kParallel, KRenderer::kPerspective}) {
        renderer.SetProjection(projection);
        renderer.SetCameraFromTarget(vec(0.5f, 0.25f, -1.0f), 0.7f, -0.3f, 12.0f, 40.0f);
        renderer.BeginFrame();
        // Reassigned on each pass after the camera is placed, so it holds the eye of the current
        // camera.
        points[12] = renderer.Eye(); // view depth 0
        for (size_t count = 0; count <= points.size(); ++count) {
            renderer.TransformVertices(std::span(points).first(count), {});
            const auto transformed = renderer.Transformed();
            ASSERT_EQ(transformed.size(), count);
            for (size_t i = 0; i < count; ++i) {
                const KVector4 view = renderer.WorldToView(points[i]);
                const KVector4 screen = renderer.ViewToScreen(view);
                // memcmp compares bits, so NaN results and signed zeros must match exactly, which
                // EXPECT_EQ on floats could not check.
                EXPECT_EQ(std::memcmp(&transformed[i].view, &view, sizeof view), 0)
                    << projection << " " << count << " " << i;
                EXPECT_EQ(std::memcmp(&transformed[i].screen, &screen, sizeof screen), 0)
                    << projection << " " << count << " " << i;
            }
        }
    }
}

} // namespace
