#include "RasterFixture.h"

#include "raster/KClipList.h"

#include <set>
#include <utility>

namespace {

using quill::test::RasterFixture;
using PixelSet = std::set<std::pair<int, int>>;

constexpr uint32_t kRed = 0x0000FF; // colour word: red in the low byte
constexpr uint32_t kRedPixel = 0xFF0000;

class KRendererTriangle : public RasterFixture {
protected:
    // A flat triangle at screen depth 5 in a plain material.
    void Flat(float x0, float y0, float x1, float y1, float x2, float y2,
              const KColor3& material = PlainMaterial(kRed)) {
        vertices.clear();
        AddVertex(x0, y0, 5);
        AddVertex(x1, y1, 5);
        AddVertex(x2, y2, 5);
        UseVertices();
        renderer.SetMaterial(material);
        renderer.DrawFlatTriangle(0, 1, 2);
    }

    PixelSet Lit() const {
        const auto lit = LitPixels();
        return {lit.begin(), lit.end()};
    }

    static PixelSet Column(int x, int firstRow, int lastRow) {
        PixelSet pixels;
        for (int y = firstRow; y <= lastRow; ++y)
            pixels.emplace(x, y);
        return pixels;
    }
};

// Spans cover leftX <= x < rightX; each row keeps the x the edges reach on it.
TEST_F(KRendererTriangle, SpanCoverageRules) {
    Flat(3.2f, 10, 3.8f, 10, 3.5f, 20); // every row runs inside (3, 4)
    EXPECT_TRUE(Lit().empty());

    Flat(3.0f, 10, 3.5f, 10, 3.0f, 20); // rows 10..19 from 3.0 to less than 4
    EXPECT_EQ(Lit(), Column(3, 10, 19));
    surface.Fill(0);
    renderer.BeginFrame();

    Flat(3.0f, 10, 4.0f, 10, 3.0f, 20); // from 3.0 to 4.0 covers 3 only
    EXPECT_EQ(Lit(), Column(3, 10, 19));
}

TEST_F(KRendererTriangle, LastColumnAndLastRowOfTheViewportAreFilled) {
    Flat(30, 10, 39, 10, 30, 12);
    EXPECT_EQ(Pixel(39, 10), kRedPixel);
    EXPECT_EQ(Pixel(30, 12), 0u); // the lowest row is left to the next triangle
    surface.Fill(0);
    renderer.BeginFrame();

    // The same shape one column short of the edge stops before its right end.
    Flat(29, 10, 38, 10, 29, 12);
    EXPECT_EQ(Pixel(37, 10), kRedPixel);
    EXPECT_EQ(Pixel(38, 10), 0u);
    surface.Fill(0);
    renderer.BeginFrame();

    Flat(10, 20, 20, 20, 10, 29);
    EXPECT_EQ(Pixel(10, 29), kRedPixel);
    EXPECT_EQ(Pixel(10, 20), kRedPixel);
}

TEST_F(KRendererTriangle, BackFacesAreCulledUnlessTwoSided) {
    KColor3 oneSided = PlainMaterial(kRed);
    oneSided.flags &= ~0x1000u;
    // In view space (x right, y down): right, then down is a back face.
    Flat(10, 10, 20, 10, 20, 20, oneSided);
    EXPECT_TRUE(Lit().empty());
    Flat(10, 10, 20, 20, 20, 10, oneSided);
    EXPECT_FALSE(Lit().empty());
    surface.Fill(0);
    renderer.BeginFrame();
    Flat(10, 10, 20, 10, 20, 20, PlainMaterial(kRed));
    EXPECT_FALSE(Lit().empty());
}

TEST_F(KRendererTriangle, CoincidentVerticesBecomeOnePointOnlyWhenAllThreeMeet) {
    Flat(12, 7, 12, 7, 12, 7);
    EXPECT_EQ(Lit(), (PixelSet{{12, 7}}));
    surface.Fill(0);
    renderer.BeginFrame();
    // Two coincident vertices make a triangle without area, drawn as such:
    // no pixel is covered and no point stands in for it.
    Flat(12, 7, 12, 7, 20, 17);
    EXPECT_TRUE(Lit().empty());
}

TEST_F(KRendererTriangle, TranslucentTriangleBlendsAndLeavesDepthAlone) {
    KColor3 glass = PlainMaterial(kRed);
    glass.translucency = 50;
    SetPixelWord(15, 12, 0x000000FF); // pure blue underneath
    Flat(10, 10, 20, 10, 10, 20, glass);
    EXPECT_EQ(Pixel(15, 12), 0x007F007Fu);
    EXPECT_EQ(renderer.GetDepth(15, 12), 0.0f);

    // 30 % translucency over black keeps 70 % of the face colour.
    surface.Fill(0);
    renderer.BeginFrame();
    glass.translucency = 30;
    Flat(10, 10, 20, 10, 10, 20, glass);
    EXPECT_EQ(Pixel(11, 11), 0x00B20000u); // trunc(0.7 x 255) = 178
    // An opaque triangle behind it still draws.
    vertices.clear();
    AddVertex(10, 10, 8);
    AddVertex(20, 10, 8);
    AddVertex(10, 20, 8);
    UseVertices();
    renderer.SetMaterial(PlainMaterial(0x00FF00));
    renderer.DrawFlatTriangle(0, 1, 2);
    EXPECT_EQ(Pixel(11, 11), 0x0000FF00u);
}

TEST_F(KRendererTriangle, DepthTestKeepsTheNearerTriangle) {
    vertices.clear();
    AddVertex(5, 5, 4);
    AddVertex(25, 5, 4);
    AddVertex(5, 25, 4);
    AddVertex(5, 5, 6);
    AddVertex(25, 5, 6);
    AddVertex(5, 25, 6);
    UseVertices();
    renderer.SetMaterial(PlainMaterial(kRed));
    renderer.DrawFlatTriangle(0, 1, 2);
    renderer.SetMaterial(PlainMaterial(0x00FF00));
    renderer.DrawFlatTriangle(3, 4, 5);
    EXPECT_EQ(Pixel(8, 8), kRedPixel);
    EXPECT_EQ(renderer.GetDepth(8, 8), 0.25f);
}

TEST_F(KRendererTriangle, SmoothTriangleInterpolatesVertexColours) {
    vertices.clear();
    AddVertex(0, 0, 5);
    AddVertex(39, 0, 5);
    AddVertex(0, 29, 5);
    // Normals towards the light (on +x, where the eye is), away from it, and
    // side-on: full colour, ambient, ambient.
    renderer.SetLights({1000, 0, 0, 1}, {1000, 0, 0, 1});
    renderer.BeginFrame();
    normals = {{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1}};
    UseVertices();
    KColor3 lit;
    lit.flags = 0x1000;
    lit.colour = 0xFFFFFF;
    renderer.SetMaterial(lit);
    renderer.DrawSmoothTriangle(0, 1, 2, 0, 1, 2);
    EXPECT_EQ(Pixel(0, 0), 0x00FFFFFFu);
    // Towards the other corners the colour falls to the ambient 0.2 x 255 = 51.
    EXPECT_LT(Pixel(30, 0) & 0xFF, 0x70u);
    EXPECT_GE(Pixel(30, 0) & 0xFF, 51u);
    EXPECT_EQ(renderer.GetDepth(5, 5), 0.2f);
    // A normal index that does not exist draws nothing.
    surface.Fill(0);
    renderer.BeginFrame();
    UseVertices();
    renderer.DrawSmoothTriangle(0, 1, 2, 0, 1, 7);
    EXPECT_TRUE(LitPixels().empty());
}

TEST_F(KRendererTriangle, FillWithEdgesDrawsTheClippedTriangleWithItsFullEdges) {
    renderer.SetFillMode(KRenderer::kFilledWithEdges);
    // Reaches beyond the left and the bottom of the surface.
    vertices.clear();
    AddVertex(-20, 5, 5);
    AddVertex(30, 5, 5);
    AddVertex(10, 60, 5);
    UseVertices();
    renderer.SetMaterial(PlainMaterial(kRed));
    renderer.DrawFlatTriangle(0, 1, 2);
    EXPECT_EQ(Pixel(0, 5), kRedPixel);
    EXPECT_EQ(Pixel(10, 29), kRedPixel);
    EXPECT_EQ(Pixel(35, 20), 0u);
}

TEST(KClipList, NearPlaneCutsOneOrTwoTriangles) {
    KClipList clip;
    clip.InitNearPlane(1.0f, 100.0f, KClipForm::PositionsAndColours);
    // One vertex behind: the part in front is a quadrilateral, two triangles.
    clip.Add({KVector4{0, 0, -1, 1}, KVector4{4, 0, 3, 1}, KVector4{0, 4, 3, 1}},
             {quill::FloatColour{0, 0, 0}, {1, 1, 1}, {1, 1, 1}});
    ASSERT_TRUE(clip.Clip());
    EXPECT_TRUE(clip.Changed());
    EXPECT_EQ(clip.Count(), 2);
    for (int i = 0; i < clip.Count(); ++i)
        for (const KVector4& v : clip.At(i).position)
            EXPECT_GE(v.z, 1.0f);
    // The cut point halfway along the first edge carries half the colour.
    EXPECT_FLOAT_EQ(clip.At(0).position[2].x, 2.0f);
    EXPECT_FLOAT_EQ(clip.At(0).colour[2].red, 0.5f);

    // Two vertices behind: one smaller triangle.
    clip.InitNearPlane(1.0f, 100.0f, KClipForm::Positions);
    clip.Add({KVector4{0, 0, -1, 1}, KVector4{4, 0, -1, 1}, KVector4{0, 4, 3, 1}});
    ASSERT_TRUE(clip.Clip());
    EXPECT_EQ(clip.Count(), 1);
    // All behind: nothing remains.
    clip.InitNearPlane(1.0f, 100.0f, KClipForm::Positions);
    clip.Add({KVector4{0, 0, -1, 1}, KVector4{4, 0, -1, 1}, KVector4{0, 4, 0.5f, 1}});
    EXPECT_FALSE(clip.Clip());
    // All in front: accepted unchanged.
    clip.InitNearPlane(1.0f, 100.0f, KClipForm::Positions);
    clip.Add({KVector4{0, 0, 2, 1}, KVector4{4, 0, 2, 1}, KVector4{0, 4, 1, 1}});
    EXPECT_TRUE(clip.Clip());
    EXPECT_FALSE(clip.Changed());
}

TEST(KClipList, ViewportCutsACornerOffAndStaysWithinCapacity) {
    KClipList clip;
    clip.InitViewport(0, 10, 0, 10, KClipForm::Positions);
    // A large triangle over all four sides.
    clip.Add({KVector4{-50, -50, 1, 1}, KVector4{60, -5, 1, 1}, KVector4{5, 60, 1, 1}});
    ASSERT_TRUE(clip.Clip());
    EXPECT_LE(clip.Count(), 16);
    for (int i = 0; i < clip.Count(); ++i) {
        if (!clip.IsValid(i))
            continue;
        for (const KVector4& v : clip.At(i).position) {
            EXPECT_GE(v.x, -1e-4f);
            EXPECT_LE(v.x, 10 + 1e-4f);
            EXPECT_GE(v.y, -1e-4f);
            EXPECT_LE(v.y, 10 + 1e-4f);
        }
    }
}

class KRendererNearPlane : public RasterFixture {};

TEST_F(KRendererNearPlane, TriangleThroughTheEyeIsDrawnInFrontOnly) {
    renderer.SetProjection(KRenderer::kPerspective);
    StartFrame();
    // The eye is at (10, 0, 0); one vertex lies behind it, two in front.
    vertices = {{12, 0, 0, 1}, {0, -3, -2, 1}, {0, 3, -2, 1}};
    UseVertices();
    renderer.SetMaterial(PlainMaterial(kRed));
    renderer.DrawFlatTriangle(0, 1, 2);
    const auto lit = LitPixels();
    EXPECT_FALSE(lit.empty());
    // Whatever was drawn lies in front of the eye.
    for (const auto& [x, y] : lit)
        EXPECT_GT(renderer.GetDepth(x, y), 0.0f);
}

} // namespace
