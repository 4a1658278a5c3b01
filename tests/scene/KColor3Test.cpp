/*
 * Tests the KColor3 material record: where its words sit, how clearing and copying treat them, and
 * how the flags select the form and block length. everyWordSet gives each checked word a distinct
 * non-zero value so the tests can see which words are zeroed or carried over.
 */
#include "scene/KColor3.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>

namespace {

KColor3 everyWordSet() {
    KColor3 material;
    material.flags = 0x30F;
    material.colour = 0x112233;
    material.pointParam = 0x445566;
    material.translucency = 7;
    material.textureId = 8;
    material.envMapId = 9;
    material.reserved = {10, 11, 12};
    material.envMapWeight = 0.5f;
    material.lighting[2].shininess = 3.0f;
    return material;
}

TEST(KColor3, WordsLieWhereTheCommandStreamExpectsThem) {
    // Offsets are 4-byte words: translucency is word 3, reserved words 6 to 8, envMapWeight word
    // 10, lighting from word 14.
    EXPECT_EQ(offsetof(KColor3, translucency), 3 * 4u);
    EXPECT_EQ(offsetof(KColor3, reserved), 6 * 4u);
    EXPECT_EQ(offsetof(KColor3, envMapWeight), 10 * 4u);
    EXPECT_EQ(offsetof(KColor3, lighting), 14 * 4u);
}

TEST(KColor3, ANewMaterialIsAllZero) {
    const KColor3 material;
    EXPECT_EQ(material.flags, 0u);
    EXPECT_EQ(material.colour, 0u);
    EXPECT_EQ(material.translucency, 0);
    EXPECT_EQ(material.reserved[2], 0);
    EXPECT_FALSE(material.isPresent());
}

TEST(KColor3, ClearExtrasZeroesWordsThreeToEightOnly) {
    KColor3 material = everyWordSet();
    material.clearExtras();
    // Words 0 to 2 and word 10 keep their values.
    EXPECT_EQ(material.flags, 0x30Fu);
    EXPECT_EQ(material.colour, 0x112233u);
    EXPECT_EQ(material.pointParam, 0x445566u);
    EXPECT_EQ(material.translucency, 0);
    EXPECT_EQ(material.textureId, 0);
    EXPECT_EQ(material.envMapId, 0);
    EXPECT_EQ(material.reserved, (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(material.envMapWeight, 0.5f);
}

TEST(KColor3, CopyFromTakesAllWords) {
    KColor3 copy;
    copy.copyFrom(everyWordSet());
    EXPECT_EQ(copy.reserved[1], 11);
    EXPECT_EQ(copy.lighting[2].shininess, 3.0f);
    // Flags 0x30F have 3 in bits 8 and 9.
    EXPECT_EQ(copy.coefficientSet(), 3u);
}

TEST(KColor3, SetTranslucentSelectsTheFullRecordAndKeepsOtherBits) {
    KColor3 material;
    material.flags = 0x101;
    material.setTranslucent(50);
    // 0x101 becomes 0x10F: bits 1 to 3 are set to form 7, while bits 0 and 8 stay.
    EXPECT_EQ(material.flags, 0x10Fu);
    EXPECT_EQ(material.form(), KColor3::kFormFullRecord);
    EXPECT_EQ(material.translucency, 50);
    material.setTranslucent(-2);
    EXPECT_EQ(material.translucency, -2); // sign-extended
}

TEST(KColor3, BlockLengthFollowsTheForm) {
    KColor3 material;
    // All-zero flags give no block.
    EXPECT_EQ(material.blockLength(), 0);
    // 0x5 has form 2 and 2 words; 0x301 has form 0 and 3 words, its coefficient bits mattering
    // only for form 7.
    for (const auto& [flags, words] : {std::pair{0x1u, 3}, std::pair{0x5u, 2}, std::pair{0xFu, 9},
                                       std::pair{0x10Fu, 13}, std::pair{0x20Fu, 21},
                                       std::pair{0x30Fu, 9}, std::pair{0x301u, 3}}) {
        material.flags = flags;
        EXPECT_EQ(material.blockLength(), words) << flags;
    }
}

} // namespace
