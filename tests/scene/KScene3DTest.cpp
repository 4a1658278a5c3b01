/*
 * Tests the KScene3D object list and its writers. AppendObject links objects in order, and every
 * add or write goes to the tail object. While the scene is empty these calls do nothing and return
 * false or 0. Version changes with every mutation and after Clear, while a version from a
 * destroyed scene, or a default one, matches nothing. WriteCommand expands a material into block
 * words whose length the flags decide, with lighting coefficients scaled by 10000 and saturated to
 * int32.
 */
#include "scene/KScene3D.h"

#include "base/KStr.h"

#include <gtest/gtest.h>

#include <ostream>

#include <limits>
#include <optional>
#include <vector>

namespace {

std::vector<int32_t> words(const KObject3D& object) {
    const auto items = object.commands.Items();
    return {items.begin(), items.end()};
}

// Colour and pointParam differ, so a block shows which word is which.
KColor3 plainMaterial(uint32_t flags) {
    KColor3 material;
    material.flags = flags;
    material.colour = 0x0000FF;
    material.pointParam = 0x00FF00;
    return material;
}

TEST(KScene3D, ANewSceneIsEmptyAndWritesNothing) {
    KScene3D scene;
    EXPECT_EQ(scene.Head(), nullptr);
    EXPECT_EQ(scene.Tail(), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 0);
    EXPECT_EQ(scene.begin(), scene.end());
    EXPECT_EQ(scene.transform.at(2, 2), 1.0f);

    // Every tail write is refused while no object exists, and WriteCommand creates none.
    EXPECT_FALSE(scene.AddLine(1, 2, KColor3{}));
    EXPECT_FALSE(scene.AddVertex({1, 2, 3, 1}));
    EXPECT_FALSE(scene.AddWord(7));
    EXPECT_EQ(scene.AddLabelText(KStr("C")), 0);
    scene.WriteCommand(3, plainMaterial(1));
    EXPECT_EQ(scene.ObjectCount(), 0);
}

TEST(KScene3D, AppendObjectLinksInOrderAndWritesGoToTheTail) {
    KScene3D scene;
    ASSERT_TRUE(scene.AppendObject(2, 3));
    KObject3D* first = scene.Tail();
    // Vertices and normals are both sized by the first argument and commands by the second.
    // transformed, colours and labels start empty.
    EXPECT_EQ(first->vertices.Capacity(), 2);
    EXPECT_EQ(first->normals.Capacity(), 2);
    EXPECT_EQ(first->commands.Capacity(), 3);
    EXPECT_EQ(first->transformed.Capacity(), 0);
    EXPECT_EQ(first->colours, nullptr);
    EXPECT_EQ(first->labels, nullptr);
    EXPECT_EQ(first->material.flags, 0u);

    ASSERT_TRUE(scene.AppendObject(0, 0));
    ASSERT_TRUE(scene.AddVertex({1, 2, 3, 0}));
    ASSERT_TRUE(scene.AddNormal({0, 0, 1, 7}));
    EXPECT_EQ(scene.ObjectCount(), 2);
    EXPECT_EQ(scene.Head(), first);
    EXPECT_EQ(first->Next(), scene.Tail());
    EXPECT_EQ(first->vertices.Count(), 0);
    const KVector4& vertex = *scene.Tail()->vertices.Get(1);
    EXPECT_EQ(vertex.z, 3.0f);
    EXPECT_EQ(vertex.w, 1.0f); // stored as a point whatever the source says
    EXPECT_EQ(scene.Tail()->normals.Get(1)->w, 1.0f);

    std::vector<KObject3D*> walked;
    for (KObject3D& object : scene)
        walked.push_back(&object);
    EXPECT_EQ(walked, (std::vector<KObject3D*>{first, scene.Tail()}));
}

TEST(KScene3D, AFailedAppendLeavesTheListAsItWas) {
    KScene3D scene;
    ASSERT_TRUE(scene.AppendObject(1, 1));
    KObject3D* tail = scene.Tail();
    // A negative size fails before anything is linked, so the tail and its Next stay as they were.
    EXPECT_FALSE(scene.AppendObject(-1, 4));
    EXPECT_FALSE(scene.AppendObject(4, -1));
    EXPECT_EQ(scene.ObjectCount(), 1);
    EXPECT_EQ(scene.Tail(), tail);
    EXPECT_EQ(tail->Next(), nullptr);
}

TEST(KScene3D, ClearDropsEveryObjectButKeepsTheTransform) {
    KScene3D scene;
    scene.transform.translate(1, 2, 3);
    // Enough objects that destroying them recursively would exhaust the stack.
    for (int i = 0; i < 200000; ++i)
        ASSERT_TRUE(scene.AppendObject(0, 0));
    scene.Clear();
    EXPECT_EQ(scene.ObjectCount(), 0);
    EXPECT_EQ(scene.Head(), nullptr);
    EXPECT_EQ(scene.Tail(), nullptr);
    // Row 1, column 3 holds the y of the translation, which shows Clear left the transform alone.
    EXPECT_EQ(scene.transform.at(1, 3), 2.0f);
    EXPECT_TRUE(scene.AppendObject(0, 0));
    EXPECT_EQ(scene.Head(), scene.Tail());
}

TEST(KScene3D, EveryChangeGivesANewVersion) {
    KScene3D scene;
    SceneVersion seen = scene.Version();
    EXPECT_TRUE(scene.Version() == seen);
    const auto changed = [&] {
        const bool differs = !(scene.Version() == seen);
        seen = scene.Version();
        return differs;
    };
    ASSERT_TRUE(scene.AppendObject(1, 1));
    EXPECT_TRUE(changed());
    EXPECT_FALSE(changed()); // reading changes nothing
    scene.AddVertex({1, 2, 3, 1});
    EXPECT_TRUE(changed());
    scene.AddNormal({0, 0, 1, 1});
    EXPECT_TRUE(changed());
    scene.AddWord(0);
    EXPECT_TRUE(changed());
    scene.AddLine(1, 1, KColor3{});
    EXPECT_TRUE(changed());
    scene.AddLabelText(KStr("N"));
    EXPECT_TRUE(changed());
    scene.AddVolumeBox({0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, KColor3{}, 0, 0);
    EXPECT_TRUE(changed());
    scene.Tail()->material.colour = 7;
    // A direct edit of an object's fields is followed by MarkChanged, which on its own must give a
    // new version.
    scene.MarkChanged();
    EXPECT_TRUE(changed());
    scene.Clear();
    EXPECT_TRUE(changed());
}

TEST(KScene3D, AVersionOfAGoneSceneMatchesNoOther) {
    std::optional<KScene3D> scene;
    scene.emplace();
    const SceneVersion old = scene->Version();
    EXPECT_TRUE(old == scene->Version());
    scene.reset();
    scene.emplace(); // the same address, and as many changes
    EXPECT_FALSE(old == scene->Version());
    EXPECT_FALSE(SceneVersion{} == scene->Version());
    // A default SceneVersion is equal to nothing, not even another default.
    EXPECT_FALSE(SceneVersion{} == SceneVersion{});
}

struct BlockCase {
    const char* name;
    KColor3 material;
    std::vector<int32_t> expected; // after WriteCommand(3, material)
};

void PrintTo(const BlockCase& blockCase, std::ostream* out) {
    *out << blockCase.name;
}

// A record with every optional field set and three lighting sets of four coefficients, for the
// forms that write them.
KColor3 fullRecord(uint32_t flags) {
    KColor3 material = plainMaterial(flags);
    material.translucency = 50;
    material.textureId = 2;
    material.envMapId = 3;
    material.reserved = {4, 5, 6};
    material.lighting[0] = {0.25f, -0.00019f, 1.5f, 10.0f};
    material.lighting[1] = {0.5f, 0.0f, 0.0f, 9.0f};
    material.lighting[2] = {0.0f, 0.0f, 0.75f, 8.0f};
    return material;
}

std::vector<BlockCase> blockCases() {
    const int32_t red = 0x0000FF;
    const int32_t green = 0x00FF00;
    KColor3 translucent = plainMaterial(0x1);
    // setTranslucent raises the flags from 0x1 to 0xF and stores 50 as the translucency.
    translucent.setTranslucent(50);
    // Flags pick the block. 0 writes none, 0x1 writes flags, colour and pointParam, and 0x5 stops
    // after colour. 0xF adds translucency, texture, environment map and the three reserved words.
    // Bit 0x100 appends one lighting set and 0x200 three, each coefficient times 10000 (0.25 gives
    // 2500, 10 gives 100000, -0.00019 gives -1); 0x300 appends none.
    return {
        {"NoBlock", plainMaterial(0x0), {3}},
        {"Plain", plainMaterial(0x1), {0x403, 1, red, green}},
        {"TableReference", plainMaterial(0x5), {0x403, 5, red}},
        {"FullRecord", translucent, {0x403, 0xF, red, green, 50, 0, 0, 0, 0, 0}},
        {"FullRecordSingleSet",
         fullRecord(0x10F),
         {0x403, 0x10F, red, green, 50, 2, 3, 4, 5, 6, 2500, -1, 15000, 100000}},
        {"FullRecordPerChannel",
         fullRecord(0x20F),
         {0x403, 0x20F, red, green, 50, 2, 3, 4, 5, 6, 2500, -1, 15000, 100000, 5000, 0, 0,
          90000, 0, 0, 7500, 80000}},
        {"FullRecordUnknownSet",
         fullRecord(0x30F),
         {0x403, 0x30F, red, green, 50, 2, 3, 4, 5, 6}},
    };
}

class WriteCommandBlock : public testing::TestWithParam<BlockCase> {};

TEST_P(WriteCommandBlock, WritesTheWordsOfTheMaterialForm) {
    KScene3D scene;
    ASSERT_TRUE(scene.AppendObject(0, 0));
    scene.WriteCommand(3, GetParam().material);
    EXPECT_EQ(words(*scene.Tail()), GetParam().expected);
    EXPECT_EQ(scene.Tail()->commandCount, 0); // the caller counts whole commands
}

INSTANTIATE_TEST_SUITE_P(KScene3D, WriteCommandBlock, testing::ValuesIn(blockCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KScene3D, CoefficientsBeyondAWordSaturate) {
    KScene3D scene;
    ASSERT_TRUE(scene.AppendObject(0, 0));
    KColor3 material = fullRecord(0x10F);
    // Values past the int32 range clamp to its limits and NaN becomes 0, while 0.5 scales normally
    // to 5000.
    material.lighting[0] = {1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN(), 0.5f};
    scene.WriteCommand(3, material);
    const std::vector<int32_t> stream = words(*scene.Tail());
    ASSERT_EQ(stream.size(), 14u);
    EXPECT_EQ(stream[10], INT32_MAX);
    EXPECT_EQ(stream[11], INT32_MIN);
    EXPECT_EQ(stream[12], 0);
    EXPECT_EQ(stream[13], 5000);
}

TEST(KScene3D, WholeCommandsWriteTheirOperandsInOrderAndCount) {
    KScene3D scene;
    ASSERT_TRUE(scene.AppendObject(0, 0));
    EXPECT_TRUE(scene.AddLine(1, 2, KColor3{}));
    EXPECT_TRUE(scene.AddTriangle(3, 4, 5, plainMaterial(1)));
    EXPECT_TRUE(scene.AddShadedTriangle(1, 2, 3, 4, 5, 6, KColor3{}));
    EXPECT_TRUE(scene.AddLabelCommand(7, 8, 9, 10, 11, KColor3{}));
    // AddTriangle with flags 1 puts its block between the opcode and the operands. AddLabelCommand
    // takes vertex, text, font, size and alignment but writes the text last.
    EXPECT_EQ(words(*scene.Tail()),
              (std::vector<int32_t>{2, 1, 2,                          //
                                    0x403, 1, 0x0000FF, 0x00FF00, 3, 4, 5, //
                                    10, 1, 2, 3, 4, 5, 6,             //
                                    50, 7, 9, 10, 11, 8}));           // vertex, font, size, align, text
    // Each whole-command adder counts one, unlike a bare WriteCommand.
    EXPECT_EQ(scene.Tail()->commandCount, 4);
}

TEST(KScene3D, LabelTextsAreCopiedIntoTheTailObject) {
    KScene3D scene;
    ASSERT_TRUE(scene.AppendObject(1, 1));
    KStr text("Fe");
    // Texts are numbered from 1 within the tail object, and the stored copy ignores later changes
    // to the source KStr.
    EXPECT_EQ(scene.AddLabelText(text), 1);
    text = KStr("changed");
    EXPECT_EQ(scene.AddLabelText(KStr("C")), 2);
    ASSERT_NE(scene.Tail()->labels, nullptr);
    EXPECT_STREQ(scene.Tail()->labels->Get(1)->CStr(), "Fe");
    EXPECT_STREQ(scene.Tail()->labels->Get(2)->CStr(), "C");
}

} // namespace
