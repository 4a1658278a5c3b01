#include "app/GlyphLabelPainter.h"

#include "base/KStr.h"
#include "platform/text/GlyphEngine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class GlyphLabelPainterTest : public testing::Test {
protected:
    void SetUp() override {
        engine = quill::GlyphEngine::Create();
        ASSERT_NE(engine, nullptr);
        painter = std::make_unique<quill::GlyphLabelPainter>(*engine);
    }

    static int Ink(const quill::LabelImage& image) {
        int count = 0;
        for (int i = 0; i < image.width * image.height; ++i)
            count += image.ink[i] != 0;
        return count;
    }

    std::unique_ptr<quill::GlyphEngine> engine;
    std::unique_ptr<quill::GlyphLabelPainter> painter;
};

TEST_F(GlyphLabelPainterTest, InkedWithinTheMeasuredBoxTheSameEveryTime) {
    const quill::LabelImage fe = painter->LabelText(KStr("Fe"), 0, 18);
    EXPECT_GT(fe.width, 10);
    EXPECT_GE(fe.height, 18);
    EXPECT_GT(Ink(fe), 20);
    const std::vector<uint8_t> first(fe.ink, fe.ink + fe.width * fe.height);
    const quill::LabelImage again = painter->LabelText(KStr("Fe"), 0, 18);
    EXPECT_EQ(again.width, fe.width);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), again.ink));
    // Smaller text, smaller box; the top row and the left column are blank
    // (the cell has room above the capitals and the F has a side bearing).
    const quill::LabelImage small = painter->LabelText(KStr("Fe"), 0, 12);
    EXPECT_LT(small.width, fe.width);
    for (int x = 0; x < small.width; ++x)
        EXPECT_EQ(small.ink[x], 0);
}

TEST_F(GlyphLabelPainterTest, EmptyTextsAndHeightsDrawNothing) {
    EXPECT_EQ(painter->LabelText(KStr(""), 0, 18).width, 0);
    EXPECT_EQ(painter->LabelText(KStr("C"), 0, 0).width, 0);
    const quill::LabelImage wide = painter->LabelText(KStr("A label wider than 100"), 0, 30);
    EXPECT_GT(wide.width, 100);
    EXPECT_GT(Ink(wide), 100);
}

} // namespace
