/*
 * Drives each KScene3D primitive builder and checks what it appends at the tail: vertices, normals
 * and command words. A command is an opcode word, with 0x400 added when a three-word material
 * block follows it, and then operands that name entries by 1-based index. The opcodes seen here
 * are 2 for a line, 3 for a flat triangle, 10 for a shaded triangle, 14 for a sphere, 31 for a
 * volume box and 50 for a label. commandsOf decodes a stream through the shared test helpers and
 * fails the test when the stream is not well formed. words returns the raw words.
 */
#include "scene/KScene3D.h"

#include "CommandStream.h"
#include "base/KStr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using quill::test::decodeCommands;
using quill::test::DecodedCommand;
using quill::test::geometryIsFinite;
using quill::test::indicesAreValid;

constexpr float kTolerance = 1e-5f;

// Unlike the matrix tests, this compares only x, y and z; w is never checked in this file.
void expectNear(const KVector4& actual, const KVector4& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// Copies the raw command words so a whole stream can be compared with one vector.
std::vector<int32_t> words(const KObject3D& object) {
    const auto items = object.commands.Items();
    return {items.begin(), items.end()};
}

std::vector<DecodedCommand> commandsOf(const KObject3D& object) {
    quill::test::DecodedStream stream = decodeCommands(object);
    EXPECT_TRUE(stream.wellFormed);
    return std::move(stream.commands);
}

// Colour and pointParam are equal, so every block this material adds reads flags, colour, colour.
KColor3 colouredMaterial(uint32_t colour) {
    KColor3 material;
    material.flags = KColor3::kPresent;
    material.colour = colour;
    material.pointParam = colour;
    return material;
}

TEST(KScene3DPrimitives, SegmentIsOneLineInTheObjectMaterial) {
    KScene3D scene;
    const KColor3 white = colouredMaterial(0xFFFFFF);
    scene.AddSegment({1, 2, 3, 0}, {4, 5, 6, 0}, white);
    const KObject3D& object = *scene.Tail();
    EXPECT_EQ(object.material.colour, 0xFFFFFFu);
    EXPECT_EQ(object.vertices.Count(), 2);
    expectNear(*object.vertices.Get(2), {4, 5, 6, 1});
    // The white material lands on the object, not on the line: opcode 2 carries no block, only
    // vertices 1 and 2, and the command array is sized to exactly these three words.
    EXPECT_EQ(words(object), (std::vector<int32_t>{2, 1, 2}));
    EXPECT_EQ(object.commands.Capacity(), 3);
    EXPECT_EQ(object.commandCount, 1);
}

TEST(KScene3DPrimitives, LabelKeepsItsTextAndTakesTheObjectMaterial) {
    KScene3D scene;
    scene.AddLabel({1, 1, 1, 1}, colouredMaterial(0xFFFFFF), KStr("Fe"), 0, 12, 0);
    const KObject3D& object = *scene.Tail();
    // Label operands are vertex 1, font 0, size 12, alignment 0 and label text 1, the same order
    // AddLabelCommand writes.
    EXPECT_EQ(words(object), (std::vector<int32_t>{50, 1, 0, 12, 0, 1}));
    ASSERT_NE(object.labels, nullptr);
    EXPECT_STREQ(object.labels->Get(1)->CStr(), "Fe");
    EXPECT_EQ(object.material.colour, 0xFFFFFFu);
    EXPECT_TRUE(indicesAreValid(object));
}

TEST(KScene3DPrimitives, SphereIsCentreTopAndSideWithItsBlock) {
    KScene3D scene;
    scene.AddSphere({1, 2, 3, 1}, 0.5f, colouredMaterial(0x123456));
    const KObject3D& object = *scene.Tail();
    ASSERT_EQ(object.vertices.Count(), 3);
    expectNear(*object.vertices.Get(1), {1, 2, 3, 1});
    expectNear(*object.vertices.Get(2), {1, 2, 3.5f, 1});
    expectNear(*object.vertices.Get(3), {1.5f, 2, 3, 1});
    // 0x40E is opcode 14 plus the 0x400 block bit. The block is flags, colour and pointParam. The
    // operands name the centre, the top (radius along +z) and the side (radius along +x).
    EXPECT_EQ(words(object), (std::vector<int32_t>{0x40E, 1, 0x123456, 0x123456, 1, 2, 3}));
    EXPECT_EQ(object.commandCount, 1);

    scene.AddSphere({0, 0, 0, 1}, 1.0f, KColor3{});
    // A default KColor3 has no flags set, so the same sphere command carries no block.
    EXPECT_EQ(words(*scene.Tail()), (std::vector<int32_t>{14, 1, 2, 3}));
}

TEST(KScene3DPrimitives, VolumeBoxIsFifteenWordsWithoutABlock) {
    KScene3D scene;
    scene.AddVolumeBox({1, 1, 1, 1}, {2, 0, 0, 1}, {0, 3, 0, 1}, {0, 0, 4, 1},
                       colouredMaterial(0xFF), 0, 1);
    const KObject3D& object = *scene.Tail();
    // Opcode 31 takes twelve vertex indices and then the two trailing arguments of the call, here
    // 0 and 1, with no block even for a coloured material.
    EXPECT_EQ(words(object),
              (std::vector<int32_t>{31, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 1}));
    EXPECT_EQ(object.commandCount, 1);
    EXPECT_EQ(object.material.colour, 0xFFu);
    // Edges are A = (2,0,0), B = (0,3,0) and C = (0,0,4) about c = (1,1,1). Vertices 5 to 12 are
    // the eight corners, each c plus or minus every edge.
    expectNear(*object.vertices.Get(2), {1, 1, 5, 1});   // c + C
    expectNear(*object.vertices.Get(3), {3, 1, 1, 1});   // c + A
    expectNear(*object.vertices.Get(5), {3, 4, 5, 1});   // c + A + B + C
    expectNear(*object.vertices.Get(6), {3, -2, 5, 1});  // c + A - B + C
    expectNear(*object.vertices.Get(12), {-1, -2, -3, 1}); // c - A - B - C
}

TEST(KScene3DPrimitives, CylinderAlongZ) {
    KScene3D scene;
    scene.AddCylinder({0, 0, 0, 1}, {0, 0, 2, 1}, 1.0f, KColor3{}, 0);
    ASSERT_EQ(scene.ObjectCount(), 1);
    const KObject3D& object = *scene.Tail();
    EXPECT_EQ(object.vertices.Count(), 76); // two centres and 37 ring positions x 2
    EXPECT_EQ(object.normals.Count(), 74);
    // The counts match 36 segments of ten degrees: 36 bottom-cap and 36 top-cap triangles plus two
    // side triangles per segment, 144 in all.
    EXPECT_EQ(object.commandCount, 144);
    // Vertex 1 is the bottom centre and 2 the top centre. Bottom and top ring positions then
    // alternate from vertex 3, starting at angle 0 on +x.
    expectNear(*object.vertices.Get(2), {0, 0, 2, 1});
    expectNear(*object.vertices.Get(3), {1, 0, 0, 1});
    expectNear(*object.vertices.Get(4), {1, 0, 2, 1});
    expectNear(*object.normals.Get(1), {1, 0, 0, 1});

    const std::vector<DecodedCommand> commands = commandsOf(object);
    ASSERT_EQ(commands.size(), 144u);
    // Bottom cap, top cap, then the sides.
    EXPECT_EQ(commands[0].operands, (std::vector<int32_t>{1, 5, 3}));
    // The first bottom-cap triangle joins centre 1 with ring bottoms 5 and 3. Caps end with flat
    // opcode 3 triangles and the sides with shaded opcode 10 ones.
    EXPECT_EQ(commands[35].opcode, 3);
    EXPECT_EQ(commands[36].operands, (std::vector<int32_t>{2, 4, 6}));
    EXPECT_EQ(commands[71].opcode, 3);
    // Each side segment is two shaded triangles of six operands each.
    EXPECT_EQ(commands[72].operands, (std::vector<int32_t>{3, 6, 4, 1, 4, 2}));
    EXPECT_EQ(commands[73].operands, (std::vector<int32_t>{3, 5, 6, 1, 3, 4}));
    EXPECT_EQ(commands[143].opcode, 10);
    // The ring closes: the last position sits on the first.
    expectNear(*object.vertices.Get(75), *object.vertices.Get(3));
    EXPECT_TRUE(indicesAreValid(object));
}

TEST(KScene3DPrimitives, ConeWithAPointedBaseHasNoBottomCap) {
    KScene3D scene;
    scene.AddCone(0.0f, 1.0f, KColor3{}, 10);
    const KObject3D& object = *scene.Tail();
    // A first argument of 0 gives the pointed base, which drops the 36 bottom-cap triangles: 36
    // top-cap plus 72 side triangles make 108.
    EXPECT_EQ(object.commandCount, 108);
    const std::vector<DecodedCommand> commands = commandsOf(object);
    ASSERT_EQ(commands.size(), 108u);
    EXPECT_EQ(commands[0].operands[0], 2); // the first cap triangle is the top's
    EXPECT_EQ(commands[36].opcode, 10);
    // The side leans 45 degrees, and so do its normals.
    const float half = std::sqrt(0.5f);
    // Normals come in bottom/top pairs per ring position, which is why normal 20 belongs to
    // position 9.
    expectNear(*object.normals.Get(1), {half, 0, -half, 1});
    expectNear(*object.normals.Get(20), {0, half, -half, 1}); // ring position 9: 90 degrees, top
}

TEST(KScene3DPrimitives, FlatConeHasNoNormals) {
    KScene3D scene;
    scene.AddCone(1.0f, 1.0f, KColor3{}, 10, quill::ConeShading::Flat);
    const KObject3D& object = *scene.Tail();
    // Flat shading stores no normals and writes every triangle, sides included, as opcode 3 with
    // three vertices: four words each.
    EXPECT_EQ(object.normals.Count(), 0);
    EXPECT_EQ(object.commandCount, 144);
    EXPECT_EQ(object.commands.Count(), 144 * 4);
    for (const DecodedCommand& command : commandsOf(object))
        EXPECT_EQ(command.opcode, 3);
}

TEST(KScene3DPrimitives, ConeTrianglesCarryTheMaterialBlock) {
    KScene3D scene;
    scene.AddCone(1.0f, 1.0f, colouredMaterial(0xFFFFFF), 10);
    const KObject3D& object = *scene.Tail();
    // 72 cap triangles of 4 + 3 words and 72 side triangles of 7 + 3 words,
    // allocated once and exactly.
    EXPECT_EQ(object.commands.Count(), 72 * 7 + 72 * 10);
    EXPECT_EQ(object.commands.Capacity(), object.commands.Count());
    EXPECT_EQ(object.vertices.Capacity(), object.vertices.Count());
    for (const DecodedCommand& command : commandsOf(object))
        EXPECT_EQ(command.block, (std::vector<int32_t>{1, 0xFFFFFF, 0xFFFFFF}));
}

class OddConeSteps : public testing::TestWithParam<int> {};

// Steps that do not divide 360, exceed it or are negative must still close the ring and keep every
// index inside the object's own arrays. Both the shaded and the flat cone are checked.
TEST_P(OddConeSteps, NeverNameAVertexThatWasNotCreated) {
    KScene3D scene;
    scene.AddCone(1.0f, 0.5f, KColor3{}, GetParam());
    scene.AddCone(1.0f, 0.5f, KColor3{}, GetParam(), quill::ConeShading::Flat);
    for (const KObject3D& object : scene) {
        EXPECT_TRUE(indicesAreValid(object));
        // The ring closes on itself: its last bottom vertex is its first.
        const int count = object.vertices.Count();
        expectNear(*object.vertices.Get(count - 1), *object.vertices.Get(3));
    }
}

INSTANTIATE_TEST_SUITE_P(KScene3DPrimitives, OddConeSteps,
                         testing::Values(1, 7, 11, 25, 100, 359, 360, 361, -5));

TEST(KScene3DPrimitives, BondLinesAlongX) {
    KScene3D scene;
    // A double bond along x becomes two lines offset by ±0.1 along z, at right angles to the bond.
    scene.AddBondLines({0, 0, 0, 1}, {2, 0, 0, 1}, 0.1f, 2, colouredMaterial(0xFFFFFF));
    const KObject3D& object = *scene.Tail();
    ASSERT_EQ(object.vertices.Count(), 4);
    expectNear(*object.vertices.Get(1), {0, 0, -0.1f, 1});
    expectNear(*object.vertices.Get(2), {2, 0, -0.1f, 1});
    expectNear(*object.vertices.Get(3), {0, 0, 0.1f, 1});
    expectNear(*object.vertices.Get(4), {2, 0, 0.1f, 1});
    // Two lines of vertices 1-2 and 3-4, neither carrying a block; the material goes on the
    // object.
    EXPECT_EQ(words(object), (std::vector<int32_t>{2, 1, 2, 2, 3, 4}));
    EXPECT_EQ(object.material.colour, 0xFFFFFFu);
}

TEST(KScene3DPrimitives, TripleLinesAreAThirdOfACircleApart) {
    KScene3D scene;
    scene.AddBondLines({0, 0, 0, 1}, {0, 0, 1, 1}, 1.0f, 3, KColor3{});
    const KObject3D& object = *scene.Tail();
    ASSERT_EQ(object.vertices.Count(), 6);
    // Three lines on a circle of radius 1 about the z axis. The second, at 120 degrees, is at
    // (-1/2, sqrt(3)/2); the third, at 240 degrees, mirrors it in y.
    expectNear(*object.vertices.Get(3), {-0.5f, std::sqrt(0.75f), 0, 1});
    expectNear(*object.vertices.Get(6), {-0.5f, -std::sqrt(0.75f), 1, 1});
    EXPECT_EQ(object.commandCount, 3);
}

TEST(KScene3DPrimitives, ParallelLineCountsThatDoNotDivideTheCircle) {
    KScene3D scene;
    scene.AddParallelLines(1.0f, 0, KColor3{});
    scene.AddParallelLines(1.0f, -3, KColor3{});
    // Counts of zero or below add no object at all.
    EXPECT_EQ(scene.ObjectCount(), 0);
    for (int n : {7, 11, 500}) {
        scene.AddParallelLines(1.0f, n, KColor3{});
        EXPECT_TRUE(indicesAreValid(*scene.Tail())) << n;
        // The checked lower bound is the count itself, capped at 360.
        EXPECT_GE(scene.Tail()->commandCount, std::min(n, 360)) << n;
    }
}

TEST(KScene3DPrimitives, SegmentedLinesAlternateTheirMaterialPairs) {
    KScene3D scene;
    const KColor3 m1 = colouredMaterial(0x000001);
    const KColor3 m2 = colouredMaterial(0x000002);
    const KColor3 m3 = colouredMaterial(0x000003);
    const KColor3 m4 = colouredMaterial(0x000004);
    // A 2-long segment is cut into 20 pieces of 0.1. Even pieces use m1 and m2 for their two lines
    // and odd pieces m3 and m4, and the object's own colour is the first of its pair.
    scene.AddSegmentedLines({0, 0, 0, 1}, {2, 0, 0, 1}, 0.1f, 2, 90, 20, m1, m2, m3, m4);
    ASSERT_EQ(scene.ObjectCount(), 20);
    int piece = 0;
    for (const KObject3D& object : scene) {
        const bool even = piece % 2 == 0;
        EXPECT_EQ(object.material.colour, even ? 1u : 3u) << piece;
        const std::vector<DecodedCommand> commands = commandsOf(object);
        ASSERT_EQ(commands.size(), 2u);
        EXPECT_EQ(commands[0].block[1], even ? 1 : 3);
        EXPECT_EQ(commands[1].block[1], even ? 2 : 4);
        // The pieces tile the segment; the pair lies across it horizontally.
        expectNear(*object.vertices.Get(1), {piece * 0.1f, 0.1f, 0, 1});
        expectNear(*object.vertices.Get(2), {(piece + 1) * 0.1f, 0.1f, 0, 1});
        expectNear(*object.vertices.Get(3), {piece * 0.1f, -0.1f, 0, 1});
        ++piece;
    }
    // A piece count of 0 adds nothing, so the count stays at 20.
    scene.AddSegmentedLines({0, 0, 0, 1}, {1, 0, 0, 1}, 0.1f, 2, 90, 0, m1, m2, m3, m4);
    EXPECT_EQ(scene.ObjectCount(), 20);
}

TEST(KScene3DPrimitives, ZeroLengthSegmentsStayFinite) {
    KScene3D scene;
    const KVector4 point{1, 2, 3, 1};
    const KColor3 white = colouredMaterial(0xFFFFFF);
    scene.AddCylinder(point, point, 0.1f, white, 10);
    scene.AddBondLines(point, point, 0.1f, 3, white);
    scene.AddSegmentedLines(point, point, 0.1f, 2, 90, 20, white, white, white, white);
    // One cylinder, one bond-lines object and 20 segmented pieces make 22. None may hold NaN or
    // infinity despite the zero-length direction.
    EXPECT_EQ(scene.ObjectCount(), 22);
    for (const KObject3D& object : scene) {
        EXPECT_TRUE(geometryIsFinite(object));
        EXPECT_TRUE(indicesAreValid(object));
    }
}

} // namespace
