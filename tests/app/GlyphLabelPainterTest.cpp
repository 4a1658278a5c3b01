#include "app/GlyphLabelPainter.h"

#include "base/KDIB.h"
#include "base/KStr.h"
#include "platform/text/GlyphEngine.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class GlyphLabelPainterTest : public testing::Test {
protected:
    void SetUp() override {
        engine = quill::GlyphEngine::Create();
        ASSERT_NE(engine, nullptr);
        painter = std::make_unique<quill::GlyphLabelPainter>(*engine);
        ASSERT_TRUE(surface.Create(100, 20, 8));
    }

    // Inked pixels, and whether any lies outside the width x height box.
    std::pair<int, bool> Ink(int width, int height) const {
        int count = 0;
        bool outside = false;
        for (int y = 0; y < surface.Height(); ++y)
            for (int x = 0; x < surface.Width(); ++x)
                if (surface.Row(y)[x] != 0) {
                    ++count;
                    outside = outside || x >= width || y >= height;
                }
        return {count, outside};
    }
    void Clear() { std::memset(surface.Pixels().data(), 0, surface.Pixels().size()); }

    std::unique_ptr<quill::GlyphEngine> engine;
    std::unique_ptr<quill::GlyphLabelPainter> painter;
    KDIB surface;
};

TEST_F(GlyphLabelPainterTest, DrawsInkInsideTheMeasuredBoxTheSameEveryTime) {
    const quill::LabelTextExtent extent = painter->DrawLabelText(surface, KStr("Fe"), 0, 18);
    EXPECT_GT(extent.width, 10);
    EXPECT_GE(extent.height, 18);
    const auto [ink, outside] = Ink(extent.width, extent.height);
    EXPECT_GT(ink, 20);
    EXPECT_FALSE(outside);
    std::vector<uint8_t> first(surface.Pixels().begin(), surface.Pixels().end());
    Clear();
    const quill::LabelTextExtent again = painter->DrawLabelText(surface, KStr("Fe"), 0, 18);
    EXPECT_EQ(again.width, extent.width);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), surface.Pixels().begin()));
    // Smaller text, smaller box.
    Clear();
    EXPECT_LT(painter->DrawLabelText(surface, KStr("Fe"), 0, 12).width, extent.width);
}

TEST_F(GlyphLabelPainterTest, LongTextsStayInsideTheSurfaceAndEmptyOnesDrawNothing) {
    const quill::LabelTextExtent extent =
        painter->DrawLabelText(surface, KStr("A label far wider than the surface"), 0, 30);
    EXPECT_GT(extent.width, 100);
    EXPECT_GT(extent.height, 20);
    EXPECT_GT(Ink(100, 20).first, 0);
    Clear();
    EXPECT_EQ(painter->DrawLabelText(surface, KStr(""), 0, 18).width, 0);
    EXPECT_EQ(painter->DrawLabelText(surface, KStr("C"), 0, 0).width, 0);
    EXPECT_EQ(Ink(100, 20).first, 0);
}

} // namespace
