#include "platform/text/GlyphEngine.h"
#include "platform/text/FontFace.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using quill::CoverageMask;
using quill::FontRequest;
using quill::GlyphEngine;

class GlyphEngineTest : public testing::Test {
protected:
    void SetUp() override {
        engine_ = GlyphEngine::Create();
        ASSERT_NE(engine_, nullptr);
    }

    const quill::FontFace* open(std::string name, int pixelHeight) {
        FontRequest request;
        request.faceName = std::move(name);
        request.pixelHeight = pixelHeight;
        return engine_->OpenFont(request);
    }

    static int inkedPixels(const CoverageMask& mask) {
        int count = 0;
        for (uint8_t value : mask.coverage)
            count += value != 0;
        return count;
    }

    std::unique_ptr<GlyphEngine> engine_;
};

// Liberation Sans stands in for "Arial" (fonts-liberation). Its OS/2 table
// has winAscent 1854, winDescent 434 over 2048 units per em, and its line gap
// of 67 units is not already in the Windows metrics. At 18 pixels that gives
// round(16.29) = 16, round(3.81) = 4 and round(0.59) = 1.
TEST_F(GlyphEngineTest, MetricsFollowTheWindowsTablesOfTheFace) {
    const quill::FontFace* arial = open("Arial", 18);
    ASSERT_NE(arial, nullptr);
    if (arial->Location().path.find("LiberationSans") == std::string::npos)
        GTEST_SKIP() << "\"Arial\" is not matched by Liberation Sans here";
    const quill::FontMetrics metrics = GlyphEngine::MetricsOf(*arial);
    EXPECT_EQ(metrics.ascent, 16);
    EXPECT_EQ(metrics.descent, 4);
    EXPECT_EQ(metrics.externalLeading, 1);
    EXPECT_EQ(engine_->Measure(*arial, U"Fe").height, 20);
}

TEST_F(GlyphEngineTest, EmptyNameIsTheDefaultFaceAndBadHeightsOpenNothing) {
    EXPECT_EQ(open("", 12), open(quill::FontMatcher::kDefaultFaceName, 12));
    EXPECT_EQ(open("Arial", 0), nullptr);
    EXPECT_EQ(open("Arial", -3), nullptr);
    // The same request twice is the same face.
    EXPECT_EQ(open("Arial", 14), open("Arial", 14));
}

TEST_F(GlyphEngineTest, WidthsAddUpAndMaskHoldsTheInkInsideTheCell) {
    const quill::FontFace* font = open("", 18);
    ASSERT_NE(font, nullptr);
    const int one = engine_->Measure(*font, U"C").width;
    EXPECT_GT(one, 5);
    EXPECT_EQ(engine_->Measure(*font, U"CCCC").width, 4 * one);

    const CoverageMask mask = engine_->Rasterise(*font, U"Fe");
    const quill::TextExtent extent = engine_->Measure(*font, U"Fe");
    ASSERT_FALSE(mask.IsEmpty());
    EXPECT_GE(mask.width, extent.width);
    EXPECT_GE(mask.height, extent.height);
    EXPECT_GT(inkedPixels(mask), 20);
    // Capital F stands on the baseline: the row just above it is inked at
    // the stem, the row just below the baseline is blank under the F.
    const int baselineRow = mask.originY + GlyphEngine::MetricsOf(*font).ascent;
    int stemInk = 0;
    int belowInk = 0;
    for (int x = mask.originX; x < mask.originX + extent.width / 2; ++x) {
        stemInk += mask.At(x, baselineRow - 1) != 0;
        belowInk += mask.At(x, baselineRow + 1) != 0;
    }
    EXPECT_GT(stemInk, 0);
    EXPECT_EQ(belowInk, 0);
}

TEST_F(GlyphEngineTest, CharactersTheFaceLacksComeFromAnotherFace) {
    const quill::FontFace* font = open("Arial", 16);
    ASSERT_NE(font, nullptr);
    if (font->GlyphIndexOf(U'\u3042') != 0)
        GTEST_SKIP() << "the default face has kana itself";
    const CoverageMask kana = engine_->Rasterise(*font, U"\u3042");
    const CoverageMask latin = engine_->Rasterise(*font, U"a");
    if (inkedPixels(kana) == 0)
        GTEST_SKIP() << "no installed face has hiragana (fonts-ipafont-gothic)";
    // A missing-glyph box would be narrow and hollow; the kana is wider than
    // a Latin letter and has plenty of ink.
    EXPECT_GT(engine_->Measure(*font, U"\u3042").width, engine_->Measure(*font, U"a").width);
    EXPECT_GT(inkedPixels(kana), inkedPixels(latin));
}

TEST_F(GlyphEngineTest, BoldIsWiderOrHeavierAndEmptyTextDrawsNothing) {
    FontRequest regular;
    regular.pixelHeight = 20;
    FontRequest bold = regular;
    bold.weight = quill::FontWeight::Bold;
    const quill::FontFace* regularFace = engine_->OpenFont(regular);
    const quill::FontFace* boldFace = engine_->OpenFont(bold);
    ASSERT_NE(regularFace, nullptr);
    ASSERT_NE(boldFace, nullptr);
    EXPECT_GT(inkedPixels(engine_->Rasterise(*boldFace, U"Wide")),
              inkedPixels(engine_->Rasterise(*regularFace, U"Wide")));
    EXPECT_TRUE(engine_->Rasterise(*regularFace, U"").IsEmpty());
    EXPECT_EQ(engine_->Measure(*regularFace, U"").width, 0);
}

} // namespace
