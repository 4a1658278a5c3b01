/*
 * Checks how the renderer draws lines, point markers and lit vertex points onto the fixture's
 * surface: which pixels light up, what pixel words they get and what depth they leave. Each test
 * sets a material, loads screen-space vertices through the fixture and calls one draw method. Line
 * and Wall clear the vertex list first, so indices 0 and 1 (or 0 to 2) always name the shape just
 * added. Lit turns the fixture's lit pixels into an ordered set, so whole pictures compare with
 * one expectation.
 */
#include "RasterFixture.h"

#include <set>
#include <utility>

namespace {

using quill::test::RasterFixture;
using PixelSet = std::set<std::pair<int, int>>;

constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlueWord = 0xFF0000; // colour word: blue in the third byte
// The same blue as it appears in a surface pixel word, in the low byte; the first test checks that
// drawing with kBlueWord yields it.
constexpr uint32_t kBluePixel = 0x0000FF;

class KRendererLine : public RasterFixture {
protected:
    PixelSet Lit() const {
        const auto lit = LitPixels();
        return {lit.begin(), lit.end()};
    }
    // Both ends share the screen depth zs; at the default 5 the depth buffer holds 1 / 5 = 0.2, as
    // the first test checks.
    void Line(float x0, float y0, float x1, float y1, float zs = 5) {
        vertices.clear();
        AddVertex(x0, y0, zs);
        AddVertex(x1, y1, zs);
        UseVertices();
        renderer.DrawLine(0, 1);
    }
    // A square at depth 4 between columns 5..25 and rows 5..25.
    void Wall(uint32_t colourWord) {
        // At depth 4 the wall stores 1 / 4 = 0.25, nearer than any line drawn at depth 6.
        vertices.clear();
        AddVertex(5, 5, 4);
        AddVertex(26, 5, 4);
        AddVertex(5, 26, 4);
        UseVertices();
        renderer.SetMaterial(PlainMaterial(colourWord));
        renderer.DrawFlatTriangle(0, 1, 2);
    }
};

// A line from x = 10 to x = 20 lights columns 10 to 19 only: ten pixels, the end excluded.
TEST_F(KRendererLine, EndPixelIsNotDrawnAndColourIsConverted) {
    renderer.SetMaterial(PlainMaterial(kBlueWord));
    Line(10, 10, 20, 10);
    PixelSet expected;
    for (int x = 10; x < 20; ++x)
        expected.emplace(x, 10);
    EXPECT_EQ(Lit(), expected);
    EXPECT_EQ(Pixel(10, 10), kBluePixel);
    EXPECT_EQ(renderer.GetDepth(12, 10), 0.2f);
}

TEST_F(KRendererLine, SteepAndDiagonalLinesStepOnePixelPerRow) {
    renderer.SetMaterial(PlainMaterial(kGreen));
    // Ten rows from 2 to 11 with one pixel each; the row of the end vertex, 12, is left out.
    Line(5, 2, 8, 12);
    const PixelSet lit = Lit();
    EXPECT_EQ(lit.size(), 10u);
    for (int y = 2; y < 12; ++y) {
        int onRow = 0;
        for (const auto& pixel : lit)
            onRow += pixel.second == y;
        EXPECT_EQ(onRow, 1) << y;
    }
    surface.Fill(0);
    // Drawn backwards, the first vertex (20, 20) is lit and the last (10, 10) is not, so still ten
    // pixels.
    Line(20, 20, 10, 10);
    EXPECT_EQ(Lit().size(), 10u);
    EXPECT_TRUE(Lit().contains({20, 20}));
    EXPECT_TRUE(Lit().contains({11, 11}));
}

TEST_F(KRendererLine, CollapsedLineDrawsOnePointAtItsFirstVertex) {
    renderer.SetMaterial(PlainMaterial(kGreen));
    // Both ends fall in pixel (7, 9) once their coordinates are truncated.
    Line(7.2f, 9.9f, 7.8f, 9.1f);
    EXPECT_EQ(Lit(), (PixelSet{{7, 9}}));
}

TEST_F(KRendererLine, ClipsToTheViewportNotTheSurface) {
    renderer.SetViewport(20, 0, 39, 29);
    renderer.SetMaterial(PlainMaterial(kGreen));
    // The viewport starts at column 20, so the line starts there; it ends at 34 because the end
    // pixel (35) is never drawn.
    Line(-5, 10, 35, 10);
    const PixelSet lit = Lit();
    ASSERT_FALSE(lit.empty());
    EXPECT_EQ(lit.begin()->first, 20);
    EXPECT_EQ(lit.rbegin()->first, 34);
    // Wholly outside: nothing.
    surface.Fill(0);
    Line(-5, 3, 15, 3);
    EXPECT_TRUE(Lit().empty());
}

TEST_F(KRendererLine, DepthTestingDependsOnTheFillMode) {
    Wall(kBlueWord);
    renderer.SetMaterial(PlainMaterial(kGreen));
    // Left of the wall, column 3, the line shows; over the wall the nearer blue wins.
    Line(2, 10, 30, 10, 6); // behind the wall
    EXPECT_EQ(Pixel(10, 10), kBluePixel);
    EXPECT_EQ(Pixel(3, 10), 0x00FF00u);

    // In wire-frame mode the line is drawn over the nearer wall and writes no depth.
    renderer.SetFillMode(KRenderer::kWireFrame);
    Line(2, 10, 30, 10, 6);
    EXPECT_EQ(Pixel(10, 10), 0x00FF00u);
    EXPECT_EQ(renderer.GetDepth(10, 10), 0.25f); // the wall's depth stays
}

TEST_F(KRendererLine, LineThroughTheNearPlaneIsCutThere) {
    renderer.SetMaterial(PlainMaterial(kGreen));
    vertices.clear();
    AddVertex(10, 10, 5);
    AddVertex(30, 10, -5); // behind the eye
    UseVertices();
    renderer.DrawLine(0, 1);
    // zs reaches zNear halfway: the far half is not drawn.
    EXPECT_EQ(Pixel(15, 10), 0x00FF00u);
    EXPECT_EQ(Pixel(25, 10), 0u);
}

TEST_F(KRendererLine, MarkerShowsThroughASurfaceButKeepsItsDepth) {
    Wall(kBlueWord);
    KColor3 marked = PlainMaterial(kGreen);
    marked.flags |= 0x80;
    renderer.SetMaterial(marked);
    renderer.SetPointColour(0x0000FF, 25); // red, level 25: the plus pattern
    renderer.DrawPointAt(10.5f, 10.5f, 6.0f);
    EXPECT_EQ(Pixel(10, 10), 0x00FF0000u);
    EXPECT_EQ(Pixel(10, 9), 0x00FF0000u);
    EXPECT_EQ(Pixel(11, 10), 0x00FF0000u);
    // Corners in 3/4 of each channel: 255 x 3 / 4 = 191.
    EXPECT_EQ(Pixel(9, 9), 0x00BF0000u);
    EXPECT_EQ(Pixel(11, 11), 0x00BF0000u);
    // Two columns right of the centre lies outside the plus pattern, so the wall's blue remains.
    EXPECT_EQ(Pixel(12, 10), kBluePixel);
    EXPECT_EQ(renderer.GetDepth(10, 10), 0.25f);

    // Without the marker bit a hidden point draws nothing.
    renderer.SetMaterial(PlainMaterial(kGreen));
    renderer.DrawPointAt(15.0f, 15.0f, 6.0f);
    EXPECT_EQ(Pixel(15, 15), kBluePixel);
}

TEST_F(KRendererLine, MarkerSizesFollowTheLevel) {
    KColor3 marked = PlainMaterial(kGreen);
    marked.flags |= 0x80;
    renderer.SetMaterial(marked);
    const struct {
        int level;
        size_t pixels;
    } cases[] = {{5, 21}, {15, 13}, {25, 9}, {35, 4}, {45, 1}};
    for (const auto& c : cases) {
        surface.Fill(0);
        renderer.BeginFrame();
        renderer.SetPointColour(0xFFFFFF, c.level);
        renderer.DrawPointAt(20, 15, 5);
        EXPECT_EQ(Lit().size(), c.pixels) << c.level;
    }
    // Markers are cut by the surface, not by the viewport.
    surface.Fill(0);
    renderer.SetViewport(1, 1, 39, 29);
    renderer.SetPointColour(0xFFFFFF, 5);
    // A marker at (1, 1) spills onto pixel (0, 0), left of and above the viewport.
    renderer.DrawPointAt(1, 1, 5);
    EXPECT_NE(Pixel(0, 0), 0u);
}

TEST_F(KRendererLine, VertexPointsAreLitAndSkippedWhenFacingAway) {
    renderer.SetLights({1000, 0, 0, 1}, {1000, 0, 0, 1});
    renderer.BeginFrame();
    vertices.clear();
    AddVertex(10, 10, 5);
    AddVertex(10, 10, 4); // nearer: the normal faces the viewer
    AddVertex(10, 10, 6); // farther: faces away
    UseVertices();
    KColor3 lit;
    lit.colour = 0xFFFFFF;
    renderer.SetMaterial(lit);
    // The second index names the vertex that sets the normal's direction: towards depth 6 it faces
    // away and nothing is drawn, towards depth 4 it faces the viewer and the light on +x gives
    // full white.
    renderer.DrawVertexPoint(0, 2);
    EXPECT_EQ(Pixel(10, 10), 0u);
    renderer.DrawVertexPoint(0, 1);
    EXPECT_EQ(Pixel(10, 10), 0x00FFFFFFu);
}

} // namespace
