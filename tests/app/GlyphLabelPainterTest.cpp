/*
 * Tests how GlyphLabelPainter turns text and a pixel height into a LabelImage, a measured width
 * and height plus a list of inked pixels. Each test creates a fresh GlyphEngine and gives it to
 * the painter by reference. The painter is declared after the engine, so it is destroyed first.
 */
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

    // Checks that every ink entry lies inside the image's measured width and height, then returns
    // the count the callers compare.
    static int Ink(const quill::LabelImage& image) {
        for (int k = 0; k < image.inkCount; ++k)
            EXPECT_TRUE(image.ink[k].column < image.width && image.ink[k].row < image.height);
        return image.inkCount;
    }

    std::unique_ptr<quill::GlyphEngine> engine;
    std::unique_ptr<quill::GlyphLabelPainter> painter;
};

TEST_F(GlyphLabelPainterTest, InkedWithinTheMeasuredBoxTheSameEveryTime) {
    const quill::LabelImage fe = painter->LabelText(KStr("Fe"), 0, 18);
    EXPECT_GT(fe.width, 10);
    EXPECT_GE(fe.height, 18);
    EXPECT_GT(Ink(fe), 20);
    const quill::LabelImage again = painter->LabelText(KStr("Fe"), 0, 18);
    EXPECT_EQ(again.width, fe.width);
    EXPECT_EQ(again.ink, fe.ink); // kept, not drawn again
    // Smaller text, smaller box; the top row is blank (the cell has room
    // above the capitals).
    const quill::LabelImage small = painter->LabelText(KStr("Fe"), 0, 12);
    EXPECT_LT(small.width, fe.width);
    for (int k = 0; k < small.inkCount; ++k)
        EXPECT_GT(small.ink[k].row, 0);
}

TEST_F(GlyphLabelPainterTest, EmptyTextsAndHeightsDrawNothing) {
    // An empty string and a zero height each give a zero-width image.
    EXPECT_EQ(painter->LabelText(KStr(""), 0, 18).width, 0);
    EXPECT_EQ(painter->LabelText(KStr("C"), 0, 0).width, 0);
    // A 22-character label at height 30 must measure over 100 pixels wide and carry well over 100
    // inked pixels.
    const quill::LabelImage wide = painter->LabelText(KStr("A label wider than 100"), 0, 30);
    EXPECT_GT(wide.width, 100);
    EXPECT_GT(Ink(wide), 100);
}

TEST_F(GlyphLabelPainterTest, InkListsOnlyWhatTheLabelSurfaceHolds) {
    // Taller and wider than the 100 x 20 surface: the rest is never drawn.
    const quill::LabelImage big = painter->LabelText(KStr("A label wider than 100"), 0, 40);
    EXPECT_GT(big.width, quill::kLabelSurfaceWidth);
    EXPECT_GT(big.height, quill::kLabelSurfaceHeight);
    ASSERT_GT(big.inkCount, 0);
    // Every ink entry stays below the surface limits even though the measured box exceeds them, so
    // the width and height can describe more than the ink covers.
    for (int k = 0; k < big.inkCount; ++k) {
        EXPECT_LT(big.ink[k].column, quill::kLabelSurfaceWidth);
        EXPECT_LT(big.ink[k].row, quill::kLabelSurfaceHeight);
    }
}

} // namespace
