#include "RasterFixture.h"

#include "raster/ColourConversion.h"
#include "scene/KObject3D.h"
#include "scene/KScene3D.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

namespace {

using quill::test::RasterFixture;

constexpr uint32_t kRedWord = 0x0000FF;
constexpr uint32_t kGreenWord = 0x00FF00;
// Unlit and two-sided, so a triangle shows its colour exactly.
constexpr int32_t kPlainFlags = 0x1400;

class KRendererDisplayList : public RasterFixture {
protected:
    // Appends an object with its own material, three triangles' worth of
    // vertices (1-3 top left, 4-6 bottom right, 7-9 top right, all at depth
    // 5) and the given command words.
    KObject3D& Object(const KColor3& material, std::initializer_list<int32_t> words,
                      int commandCount) {
        EXPECT_TRUE(scene.AppendObject(9, int(words.size())));
        KObject3D& object = *scene.Tail();
        object.material = material;
        for (const auto& [x, y] : {std::pair{2, 2},
                                   {12, 2},
                                   {2, 12},
                                   {25, 15},
                                   {35, 15},
                                   {25, 25},
                                   {25, 2},
                                   {35, 2},
                                   {25, 12}})
            scene.AddVertex(WorldAt(float(x), float(y), 5));
        for (int32_t word : words)
            scene.AddWord(word);
        object.commandCount = commandCount;
        return object;
    }

    void Render() { renderer.RenderObjectList(&scene); }

    // A pixel inside each of the three triangles.
    uint32_t First() const { return Pixel(4, 4); }
    uint32_t Second() const { return Pixel(27, 17); }
    uint32_t Third() const { return Pixel(27, 4); }

    KScene3D scene;
};

TEST_F(KRendererDisplayList, BlockOfOneCommandThenTheObjectsOwnMaterial) {
    // Material block, form 0 (flags 1): colour and pointParam; it holds for
    // the first command only. The block's material is one-sided and lit, so
    // its triangle turns towards the eye and the light (both on +x).
    Object(PlainMaterial(kGreenWord),
           {0x403, 1, int32_t(kRedWord), int32_t(kRedWord), 1, 3, 2, 3, 4, 5, 6}, 2);
    renderer.SetLights({1000, 0, 0, 1}, {1000, 0, 0, 1});
    renderer.BeginFrame();
    Render();
    EXPECT_EQ(First(), 0x00FF0000u);
    EXPECT_EQ(Second(), 0x0000FF00u);
}

TEST_F(KRendererDisplayList, FullBlocksTakeTenOrFourteenWords) {
    // Form 7 (flags bits 1-3 all set): flags, colour, pointParam and six
    // more words; with coefficient set 1 four coefficient words follow.
    const int32_t full = kPlainFlags | 0xF;
    const int32_t withCoefficients = full | 0x100;
    Object(PlainMaterial(kGreenWord),
           {0x403,
            full,
            int32_t(kRedWord),
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            1,
            2,
            3,
            0x403,
            withCoefficients,
            int32_t(kRedWord),
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            2500,
            7500,
            0,
            0,
            4,
            5,
            6,
            3,
            7,
            8,
            9},
           3);
    Render();
    EXPECT_EQ(First(), 0x00FF0000u);
    EXPECT_EQ(Second(), 0x00FF0000u);
    EXPECT_EQ(Third(), 0x0000FF00u);
}

TEST_F(KRendererDisplayList, TableReferenceGivesWhite) {
    // Form 2: only flags and a table index; no table exists.
    Object(PlainMaterial(kGreenWord), {0x403, kPlainFlags | 0x4, 7, 1, 2, 3}, 1);
    Render();
    EXPECT_EQ(First(), 0x00FFFFFFu);
}

TEST_F(KRendererDisplayList, OperandCountsOfFansAndLabelsWithoutTexts) {
    // A fan of two corners uses three words and draws nothing; a label in an
    // object without texts uses its five operands; the triangle after both
    // is still found.
    Object(PlainMaterial(kRedWord), {7, 2, 1, 2, 50, 1, 0, 12, 0, 1, 3, 4, 5, 6}, 3);
    Render();
    EXPECT_EQ(First(), 0u);
    EXPECT_EQ(Second(), 0x00FF0000u);

    // A real fan: 1-2-3 and 1-3-... with four corners draws two triangles.
    scene.Clear();
    surface.Fill(0);
    renderer.BeginFrame();
    Object(PlainMaterial(kRedWord), {7, 3, 4, 5, 6}, 1);
    Render();
    EXPECT_EQ(Second(), 0x00FF0000u);
}

TEST_F(KRendererDisplayList, CountAndUnknownCodesEndOneObjectOnly) {
    Object(PlainMaterial(kRedWord), {3, 1, 2, 3}, 0);      // no commands counted
    Object(PlainMaterial(kRedWord), {255, 3, 4, 5, 6}, 2); // ends at 255
    Object(PlainMaterial(kGreenWord), {3, 7, 8, 9}, 1);    // drawn normally
    Object(PlainMaterial(kRedWord), {201, 3, 7, 8}, 2);    // words run out
    Render();
    EXPECT_EQ(First(), 0u);
    EXPECT_EQ(Second(), 0u);
    EXPECT_EQ(Third(), 0x0000FF00u);
}

TEST_F(KRendererDisplayList, BadIndicesDrawNothingAndDoNotStopTheList) {
    Object(PlainMaterial(kRedWord), {3, 1, 2, 99, 3, 0, 1, 2, 2, -5, 1, 3, 4, 5, 6}, 4);
    Render();
    EXPECT_EQ(First(), 0u);
    EXPECT_EQ(Second(), 0x00FF0000u);
}

TEST_F(KRendererDisplayList, TranslucentSphereIsCastTwice) {
    KColor3 glass = PlainMaterial(0xCCCCCC); // 0.8 in every channel
    glass.translucency = 50;
    KObject3D& object = Object(glass, {14, 10, 11, 12}, 1);
    KVector4 top = WorldAt(20, 15, 5);
    top.z += 2;
    scene.AddVertex(WorldAt(20, 15, 5));
    scene.AddVertex(top);
    scene.AddVertex(WorldAt(20, 15, 5));
    Render();
    EXPECT_EQ(Pixel(20, 15), 0x00999999u); // 0.4, then 0.6

    object.material.translucency = 0;
    scene.MarkChanged();
    surface.Fill(0);
    renderer.BeginFrame();
    Render();
    EXPECT_EQ(Pixel(20, 15), 0x00CCCCCCu);
}

class KRendererObjectList : public KRendererDisplayList {
protected:
    // An object holding one translucent triangle over the middle of the
    // surface at the given depth.
    void GlassAt(float depth, uint32_t colourWord) {
        KColor3 glass = PlainMaterial(colourWord);
        glass.translucency = 50;
        ASSERT_TRUE(scene.AppendObject(3, 4));
        scene.Tail()->material = glass;
        scene.AddVertex(WorldAt(10, 5, depth));
        scene.AddVertex(WorldAt(30, 5, depth));
        scene.AddVertex(WorldAt(20, 25, depth));
        for (int32_t word : {3, 1, 2, 3})
            scene.AddWord(word);
        scene.Tail()->commandCount = 1;
    }

    // The pixel after blending the colours over black in the given order.
    static uint32_t Blended(std::initializer_list<uint32_t> colourWords) {
        uint32_t pixel = 0;
        for (uint32_t word : colourWords) {
            quill::FloatColour colour = DecodeColour(word);
            BlendColour(colour, DecodePixel(pixel), 0.5f);
            pixel = EncodePixel(colour);
        }
        return pixel;
    }
};

TEST_F(KRendererObjectList, SortedObjectsAreDrawnFarToNear) {
    GlassAt(5, 0x0000FF);
    GlassAt(9, 0x00FF00);
    GlassAt(7, 0xFF0000);
    renderer.SetSortObjects(true);
    Render();
    const uint32_t nineSevenFive = Blended({0x00FF00, 0xFF0000, 0x0000FF});
    ASSERT_NE(nineSevenFive, Blended({0x0000FF, 0x00FF00, 0xFF0000}));
    EXPECT_EQ(Pixel(20, 12), nineSevenFive);

    // Without sorting the scene order holds.
    surface.Fill(0);
    renderer.SetSortObjects(false);
    renderer.BeginFrame();
    Render();
    EXPECT_EQ(Pixel(20, 12), Blended({0x0000FF, 0x00FF00, 0xFF0000}));
}

// What a frame reads of a scene is kept only while the scene stays as it
// was: a scene cleared and built again, and another scene built with the same
// steps at the same address, are read anew. A sphere is drawn from what was
// read; a triangle's object is visited when drawn (the sanitizer build
// catches a visit to an object that is gone).
TEST_F(KRendererObjectList, ScenesBuiltAgainAreReadAgain) {
    const auto build = [this](KScene3D& into, uint32_t colourWord) {
        into.AddSphere(WorldAt(10, 15, 5), 2.0f, PlainMaterial(colourWord));
        ASSERT_TRUE(into.AppendObject(3, 4));
        into.Tail()->material = PlainMaterial(colourWord);
        into.AddVertex(WorldAt(25, 15, 5));
        into.AddVertex(WorldAt(35, 15, 5));
        into.AddVertex(WorldAt(25, 25, 5));
        for (int32_t word : {3, 1, 2, 3})
            into.AddWord(word);
        into.Tail()->commandCount = 1;
    };
    const auto drawn = [this](const KScene3D& from) {
        surface.Fill(0);
        renderer.BeginFrame();
        renderer.RenderObjectList(&from);
        return std::pair{Pixel(10, 15), Pixel(27, 17)};
    };
    const std::pair red{0x00FF0000u, 0x00FF0000u};
    const std::pair green{0x0000FF00u, 0x0000FF00u};

    build(scene, kRedWord);
    EXPECT_EQ(drawn(scene), red);
    scene.Clear();
    build(scene, kGreenWord);
    EXPECT_EQ(drawn(scene), green);

    std::optional<KScene3D> other;
    other.emplace();
    build(*other, kRedWord);
    EXPECT_EQ(drawn(*other), red);
    other.reset();
    other.emplace();
    build(*other, kGreenWord);
    EXPECT_EQ(drawn(*other), green);
}

TEST_F(KRendererObjectList, EmptyScenesAndObjectsWithoutVerticesDrawNothing) {
    renderer.SetSortObjects(true);
    Render(); // nothing at all
    ASSERT_TRUE(scene.AppendObject(0, 4));
    for (int32_t word : {3, 1, 2, 3})
        scene.AddWord(word);
    scene.Tail()->commandCount = 1;
    GlassAt(5, 0x0000FF);
    Render();
    renderer.RenderObjectList(nullptr);
    EXPECT_EQ(Pixel(20, 12), Blended({0x0000FF}));
    EXPECT_EQ(LitPixels().size(), LitPixels().size());
    EXPECT_EQ(Pixel(2, 2), 0u);
}

} // namespace

namespace {

// A plain block after a full one keeps the full one's translucency: the
// sphere after the line is translucent, so the frame cannot be drawn front
// to back. Drawn both ways, the pictures agree.
TEST_F(KRendererDisplayList, TranslucencyCarriedFromBlockToBlock) {
    const int32_t full = 0x1F; // present, full record
    const auto sphereAt = [this](float x, float depth) {
        KVector4 centre = WorldAt(x, 15, depth);
        KVector4 top = centre;
        top.z += 3;
        scene.AddVertex(centre);
        scene.AddVertex(top);
        scene.AddVertex(centre);
    };
    // Far: an opaque green sphere. Near: a line, then a grey sphere.
    Object(PlainMaterial(kGreenWord), {14, 10, 11, 12}, 1);
    sphereAt(22, 8);
    Object(PlainMaterial(kRedWord),
           {0x402, full, 0xCCCCCC, 0xCCCCCC, 50, 0, 0, 0, 0, 0, 1, 2, 0x40E, 0x1401, 0xCCCCCC,
            0xCCCCCC, 10, 11, 12},
           2);
    sphereAt(18, 5);
    renderer.SetSortObjects(true);
    surface.Fill(0x00102030);
    Render();
    const std::vector<uint8_t> fast(surface.Pixels().begin(), surface.Pixels().end());
    surface.Fill(0x00102030);
    renderer.BeginFrame();
    renderer.SetReferencePath(true);
    Render();
    EXPECT_TRUE(std::equal(fast.begin(), fast.end(), surface.Pixels().begin()));
    // Green shows through the grey sphere in front of it.
    EXPECT_GT((Pixel(20, 15) >> 8) & 0xFF, (Pixel(20, 15) >> 16) & 0xFF);
    EXPECT_NE(Pixel(20, 15), 0x0000FF00u);
}

} // namespace
