#include "RasterFixture.h"

#include "FakeLabelPainter.h"
#include "base/KStr.h"
#include "scene/KScene3D.h"

#include <cstring>

#include <set>
#include <utility>

namespace {

using quill::test::FakeLabelPainter;
using quill::test::RasterFixture;

class KRendererLabel : public RasterFixture {
protected:
    void Attach(FakeLabelPainter& painter) {
        ASSERT_TRUE(renderer.Attach(&surface, &painter));
        renderer.SetProjection(KRenderer::kParallel);
        StartFrame();
        KColor3 white;
        white.colour = 0xFFFFFF;
        renderer.SetMaterial(white);
    }
    // Lit pixels as a bounding box: left, top, right, bottom.
    std::array<int, 4> Box() const {
        std::array<int, 4> box{kWidth, kHeight, -1, -1};
        for (const auto& [x, y] : LitPixels()) {
            box[0] = std::min(box[0], x);
            box[1] = std::min(box[1], y);
            box[2] = std::max(box[2], x);
            box[3] = std::max(box[3], y);
        }
        return box;
    }
    const KStr text{"Fe"};
};

TEST_F(KRendererLabel, CentredOnTheAnchorAtTheAnchorsDepth) {
    FakeLabelPainter painter(6, 4);
    Attach(painter);
    AddVertex(20.7f, 15.2f, 5);
    UseVertices();
    renderer.DrawLabel(0, text, 0, 12, 0);
    // Starts at px + trunc(-6 / 2) = 17, top at py + trunc(-4 / 2) = 13.
    EXPECT_EQ(Box(), (std::array<int, 4>{17, 13, 22, 16}));
    EXPECT_EQ(renderer.GetDepth(17, 13), 0.2f);
    EXPECT_EQ(painter.lastSize, 12);

    surface.Fill(0);
    renderer.DrawLabel(0, text, 0, 12, 0x21); // start at the anchor, bottom on it
    EXPECT_EQ(Box(), (std::array<int, 4>{20, 11, 25, 14}));
    surface.Fill(0);
    renderer.DrawLabel(0, text, 0, 12, 0x12); // end at the anchor, top on it
    EXPECT_EQ(Box(), (std::array<int, 4>{14, 15, 19, 18}));
}

TEST_F(KRendererLabel, HiddenBehindNearerSurfacesAndNotDrawnOffTheViewport) {
    FakeLabelPainter painter(6, 4);
    Attach(painter);
    AddVertex(20, 15, 5);
    AddVertex(1, 1, 5);
    AddVertex(-3, 10, 5);
    UseVertices();
    renderer.SetDepth(20, 15, 0.5f); // something nearer there
    renderer.DrawLabel(0, text, 0, 12, 0);
    EXPECT_EQ(Pixel(20, 15), 0u);
    EXPECT_EQ(Pixel(19, 15), 0x00FFFFFFu);

    // Near the viewport's corner: cut by the surface, not the viewport.
    surface.Fill(0);
    renderer.SetViewport(1, 1, 39, 29);
    renderer.DrawLabel(1, text, 0, 12, 0);
    EXPECT_EQ(Pixel(0, 0), 0x00FFFFFFu);
    // Anchored outside the viewport: nothing at all, though the text would reach in.
    surface.Fill(0);
    renderer.DrawLabel(2, text, 0, 12, 0);
    EXPECT_TRUE(LitPixels().empty());
}

// Text larger than the 100 x 20 label surface is cut at the surface's edges:
// the part beyond is neither read nor drawn.
TEST_F(KRendererLabel, TextLargerThanTheLabelSurfaceIsCutAtItsEdges) {
    KDIB wide;
    ASSERT_TRUE(wide.Create(400, 100, 32));
    FakeLabelPainter painter(150, 30);
    ASSERT_TRUE(renderer.Attach(&wide, &painter));
    renderer.SetProjection(KRenderer::kParallel);
    renderer.SetCameraFromTarget({0, 0, 0, 1}, 0.0f, 0.0f, kDistance, 400.0f);
    renderer.BeginFrame();
    KColor3 white;
    white.colour = 0xFFFFFF;
    renderer.SetMaterial(white);
    vertices = {{5, -190, 40, 1}}; // screen (10, 10)
    UseVertices();
    renderer.DrawLabel(0, text, 0, 40, 1 | 0x10); // top-left at the anchor
    const auto lit = [&wide](int x, int y) {
        uint32_t value = 0;
        std::memcpy(&value, wide.Row(y) + 4 * x, sizeof value);
        return value != 0;
    };
    EXPECT_TRUE(lit(10, 10));
    EXPECT_TRUE(lit(109, 29));
    EXPECT_FALSE(lit(110, 10));
    EXPECT_FALSE(lit(10, 30));
    EXPECT_EQ(painter.calls, 1);
}

// A scene of labels alone is drawn front to back, its labels nearest first.
// A later pass of the same frame draws over them where it is nearer, and
// at the very same depth too (it comes later in drawing order), but not
// where it lies behind.
TEST_F(KRendererLabel, LaterPassesOfAFrameDrawOverLabelsAtTheirDepth) {
    FakeLabelPainter painter(6, 4);
    Attach(painter);
    renderer.SetSortObjects(true);
    const auto labelAt = [this](KScene3D& scene, float depth, uint32_t colour) {
        KColor3 material;
        material.colour = colour;
        scene.AddLabel(WorldAt(20, 15, depth), material, text, 0, 12, 0);
    };
    KScene3D first;
    labelAt(first, 5, 0x0000FF);
    labelAt(first, 6, 0x00FF00); // behind the first, wholly
    renderer.RenderObjectList(&first);
    EXPECT_EQ(Pixel(18, 14), 0x00FF0000u);

    KScene3D level;
    labelAt(level, 5, 0xFF0000);
    renderer.RenderObjectList(&level);
    EXPECT_EQ(Pixel(18, 14), 0x000000FFu);

    KScene3D behind;
    labelAt(behind, 5.5f, 0xFFFFFF);
    renderer.RenderObjectList(&behind);
    EXPECT_EQ(Pixel(18, 14), 0x000000FFu);
    EXPECT_EQ(renderer.GetDepth(18, 14), 0.2f);
}

TEST_F(KRendererLabel, NoPainterNoLabels) {
    AddVertex(20, 15, 5);
    UseVertices();
    renderer.DrawLabel(0, text, 0, 12, 0);
    EXPECT_TRUE(LitPixels().empty());
}

} // namespace
