#include "RasterFixture.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using quill::test::RasterFixture;

class KRendererSphere : public RasterFixture {
protected:
    // A sphere centred at screen (sx, sy) and depth zs; returns the index
    // of its centre vertex (the surface vertex follows it).
    int AddSphere(float sx, float sy, float zs, float radius) {
        const int centre = AddVertex(sx, sy, zs);
        KVector4 top = vertices.back();
        top.z += radius;
        vertices.push_back(top);
        vertices.push_back(vertices[size_t(centre)]);
        return centre;
    }
    void Sphere(int centre) { renderer.DrawSphere(centre, centre + 1, centre + 2); }
};

TEST_F(KRendererSphere, CentrePixelTakesTheNearestPointOfTheSphere) {
    const int s = AddSphere(20, 15, 5, 2);
    UseVertices();
    renderer.SetMaterial(PlainMaterial(0x0000FF));
    Sphere(s);
    EXPECT_EQ(Pixel(20, 15), 0x00FF0000u);
    // Hit at view depth 5 - 2 with scale 1.
    EXPECT_EQ(renderer.GetDepth(20, 15), 1.0f / 3.0f);
    // The silhouette: in parallel projection the pixels within the radius of
    // the centre, the outline included; rays that miss leave their pixels
    // alone.
    EXPECT_EQ(Pixel(20, 13), 0x00FF0000u);
    EXPECT_EQ(Pixel(20, 10), 0u);
    EXPECT_EQ(Pixel(25, 15), 0u);
}

TEST_F(KRendererSphere, LitSphereIsBrightestFacingTheLight) {
    renderer.SetLights({1000, 0, 0, 1}, {1000, 0, 0, 1});
    renderer.BeginFrame();
    const int s = AddSphere(20, 15, 50, 8);
    UseVertices();
    KColor3 lit;
    lit.colour = 0xFFFFFF;
    renderer.SetMaterial(lit);
    Sphere(s);
    const uint32_t centre = Pixel(20, 15) & 0xFF;
    const uint32_t rim = Pixel(27, 15) & 0xFF;
    EXPECT_GT(centre, 200u);
    EXPECT_LT(rim, centre);
    EXPECT_GE(rim, 51u); // never below the ambient share
}

// Lighting shares that add up to more than 1 push channels past 255: they
// are clamped as the plain loop clamps them, while the common shares are
// encoded without clamps and give the plain loop's pixels too.
TEST_F(KRendererSphere, BrightSharesAreClampedAsThePlainLoopClampsThem) {
    renderer.SetLights({1000, 0, 0, 1}, {1000, 0, 0, 1});
    const int s = AddSphere(20, 15, 50, 8);
    KColor3 bright;
    bright.colour = 0xFFFFFF;
    bright.flags = 1u << KColor3::kCoefficientShift; // one set of shares
    bright.lighting[0] = {0.7f, 0.9f, 0.0f, 0.0f};
    KColor3 plain;
    plain.colour = 0x80C0FF;
    for (const KColor3& material : {bright, plain}) {
        std::vector<uint32_t> pictures[2];
        for (bool reference : {false, true}) {
            surface.Fill(0);
            renderer.SetReferencePath(reference);
            renderer.BeginFrame();
            UseVertices();
            renderer.SetMaterial(material);
            Sphere(s);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    pictures[reference].push_back(Pixel(x, y));
        }
        EXPECT_EQ(pictures[0], pictures[1]) << material.colour;
    }
    renderer.SetReferencePath(false);
    renderer.BeginFrame();
    UseVertices();
    renderer.SetMaterial(bright);
    Sphere(s);
    EXPECT_EQ(Pixel(20, 15), 0x00FFFFFFu); // 1.6 x 255, clamped
}

TEST_F(KRendererSphere, TranslucentSphereBlendsTwiceAndWritesNoDepth) {
    const int s = AddSphere(20, 15, 5, 2);
    // Behind the sphere, drawn afterwards: an opaque triangle at depth 8.
    AddVertex(0, 0, 8);
    AddVertex(80, 0, 8);
    AddVertex(0, 60, 8);
    UseVertices();
    KColor3 glass = PlainMaterial(0xCCCCCC); // 0.8 in every channel
    glass.translucency = 50;
    renderer.SetMaterial(glass);
    Sphere(s);
    EXPECT_EQ(Pixel(20, 15), 0x00666666u); // 0.4
    Sphere(s);
    EXPECT_EQ(Pixel(20, 15), 0x00999999u); // 0.6
    EXPECT_EQ(renderer.GetDepth(20, 15), 0.0f);
    renderer.SetMaterial(PlainMaterial(0x00FF00));
    renderer.DrawFlatTriangle(3, 4, 5);
    EXPECT_EQ(Pixel(20, 15), 0x0000FF00u);
}

TEST_F(KRendererSphere, IntersectingSpheresDoNotDependOnDrawingOrder) {
    const int a = AddSphere(17, 15, 10, 4);
    const int b = AddSphere(22, 14, 9, 4);
    UseVertices();
    renderer.SetMaterial(PlainMaterial(0x0000FF));
    Sphere(a);
    renderer.SetMaterial(PlainMaterial(0x00FF00));
    Sphere(b);
    std::vector<uint32_t> first;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            first.push_back(Pixel(x, y));

    surface.Fill(0);
    renderer.BeginFrame();
    UseVertices();
    renderer.SetMaterial(PlainMaterial(0x00FF00));
    Sphere(b);
    renderer.SetMaterial(PlainMaterial(0x0000FF));
    Sphere(a);
    size_t index = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            EXPECT_EQ(Pixel(x, y), first[index++]) << x << "," << y;
}

TEST_F(KRendererSphere, SpheresOutsideTheViewportOrBehindTheNearPlaneDrawNothing) {
    const int left = AddSphere(-30, 15, 5, 2);
    const int near = AddSphere(20, 15, 0.00005f, 3);
    UseVertices();
    renderer.SetMaterial(PlainMaterial(0x0000FF));
    Sphere(left);
    Sphere(near);
    renderer.DrawSphere(0, 99, 2); // a vertex that does not exist
    EXPECT_TRUE(LitPixels().empty());
}

// In parallel projection every ray runs along the axis: a sphere far off the
// axis is the same round, evenly shaded disk as one on it, not stretched
// towards the edge as rays fanning out of the eye would draw it. The camera
// is the viewer's for a large molecule: 55 A from the centre, one pixel per
// A, the sphere 80 A to the side.
TEST(KRendererParallelSphere, OffAxisSphereIsTheDiskDrawnOnTheAxis) {
    constexpr int kWidth = 200;
    constexpr int kHeight = 40;
    constexpr float kRadius = 8.0f;
    constexpr float kOffAxis = 80.0f;
    KDIB surface;
    ASSERT_TRUE(surface.Create(kWidth, kHeight, 32));
    KRenderer renderer;
    ASSERT_TRUE(renderer.Attach(&surface, nullptr));
    renderer.SetProjection(KRenderer::kParallel);
    renderer.SetCameraFromTarget({0, 0, 0, 1}, 0.0f, 0.0f, 55.0f, float(kWidth));
    // Lit from off the axis, so that the shading varies across the disk.
    renderer.SetLights({600, -400, 500, 1}, {600, -400, 500, 1});
    renderer.BeginFrame();
    // World y is screen x here, world z screen -y; both centres lie in the
    // target's plane.
    const std::vector<KVector4> vertices = {
        {0, 0, 0, 1}, {0, 0, kRadius, 1}, {0, 0, 0, 1},                      // on the axis
        {0, kOffAxis, 0, 1}, {0, kOffAxis, kRadius, 1}, {0, kOffAxis, 0, 1}, // off it
    };
    renderer.TransformVertices(vertices, {});
    KColor3 lit;
    lit.colour = 0xFFFFFF;
    renderer.SetMaterial(lit);
    for (bool reference : {true, false}) {
        surface.Fill(0);
        renderer.BeginFrame();
        renderer.TransformVertices(vertices, {});
        renderer.SetReferencePath(reference);
        renderer.DrawSphere(0, 1, 2);
        renderer.DrawSphere(3, 4, 5);
        const int centreX = int(renderer.CentreX());
        const int centreY = int(renderer.CentreY());
        int drawn = 0;
        for (int dy = -10; dy <= 10; ++dy)
            for (int dx = -10; dx <= 10; ++dx) {
                const auto pixel = [&](int x, int y) {
                    uint32_t word = 0;
                    std::memcpy(&word, surface.Row(y) + 4 * x, sizeof word);
                    return word;
                };
                const uint32_t onAxis = pixel(centreX + dx, centreY + dy);
                const uint32_t offAxis = pixel(centreX + int(kOffAxis) + dx, centreY + dy);
                EXPECT_EQ(offAxis, onAxis) << dx << "," << dy << (reference ? " reference" : "");
                // Round: lit exactly within the radius of the centre.
                const float distance = std::hypot(float(dx), float(dy));
                EXPECT_EQ(offAxis != 0, distance <= kRadius) << dx << "," << dy;
                drawn += offAxis != 0;
            }
        EXPECT_GT(drawn, 190); // pi x 8^2 = 201
        // The off-axis disk lies as near as the one on the axis.
        EXPECT_EQ(renderer.GetDepth(centreX + int(kOffAxis), centreY),
                  renderer.GetDepth(centreX, centreY));
    }
}

} // namespace
