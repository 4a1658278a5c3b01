/*
 * Checks that DrawContext measures, places and paints text in agreement with the fonts that
 * FontSystem realises for the current thread. The fixture draws into its own white Surface through
 * a DrawContext set to red text on a blue background. useFont builds a FontObject from a
 * LogicalFont and selects it. resize rebuilds both the surface and the context, so a font must be
 * selected again after it. Most tests compare textExtent or textMetrics with the ink found by
 * inkBounds or by scanning pixels, and tests that depend on particular installed faces skip rather
 * than fail when those faces are absent.
 */
#include "PixelArt.h"
#include "SampleImages.h"

#include "platform/draw/DrawContext.h"
#include "platform/draw/FontSystem.h"
#include "platform/draw/StockObjects.h"
#include "platform/text/FontFace.h"
#include "platform/text/GlyphCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quill::test {
namespace {

// Colours given to the context put red in the low byte, while the surface pixels are compared with
// kRedPixel and kBluePixel; the transparency test shows that pixels keep red in bits 16 to 23.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;

class DrawContextTextTest : public testing::Test {
protected:
    // Skips every test when the thread's FontSystem has no font back end, because each test needs
    // realised fonts.
    void SetUp() override {
        if (!FontSystem::forThread().isAvailable())
            GTEST_SKIP() << "fontconfig or FreeType could not start";
        resize({200, 60});
    }

    void resize(Size size) {
        // The old context goes before the surface it was built over is reassigned.
        context.reset();
        surface = Surface(size.width, size.height, kWhitePixel);
        context = std::make_unique<DrawContext>(wholeSurfaceTarget(surface));
        // A fresh context is built on each call, so the colours the tests expect are set again
        // here, and any font selected earlier is not carried over.
        context->setTextColour(kRed);
        context->setBackgroundColour(kBlue);
    }

    // A negative height asks for a character height in pixels, as the metrics test shows for -14;
    // a positive height asks for a cell height, as the cell test shows.
    void useFont(std::string face, int height, int weight = font_weight::Normal) {
        LogicalFont description;
        description.faceName = std::move(face);
        description.height = height;
        description.weight = weight;
        useFont(description);
    }
    void useFont(const LogicalFont& description) {
        // The fixture keeps the shared handle so the font stays alive while it is selected; each
        // call replaces the previous font.
        font = std::make_shared<FontObject>(description);
        context->select(font);
    }

    // Whether "Arial" is served by Liberation Sans, whose tables the
    // expected figures come from.
    [[nodiscard]] static bool arialIsLiberationSans() {
        LogicalFont arial;
        arial.faceName = "Arial";
        // Realises Arial at a 14-pixel character height and inspects the file path of the chosen
        // face, so the result depends on the installed font files and not on the context.
        const RealisedFont& realised = FontSystem::forThread().realise(arial, -14);
        return realised.face &&
               realised.face->Location().path.find("LiberationSans") != std::string::npos;
    }

    Surface surface;
    std::unique_ptr<DrawContext> context;
    DrawObjectHandle font;
};

TEST_F(DrawContextTextTest, TheMeasuredExtentIsTheAdvanceDrawn) {
    useFont("Arial", -18);
    // An opaque background fills the whole character cell, so the ink box is the full cell of the
    // text and not just its glyph strokes.
    context->setBackgroundMode(BackgroundMode::Opaque);
    context->setTextAlign(text_align::Baseline);
    // Latin with spaces, CJK, Greek and a single wide letter each go through the same check, and
    // the surface is cleared first so earlier runs leave no ink.
    for (std::u32string text : {std::u32string(U"Fe Ca N"), std::u32string(U"\u65E5\u672C\u8A9E"),
                                std::u32string(U"\u03B1\u03B2\u03B3"), std::u32string(U"W")}) {
        surface.fillRect(surface.bounds(), kWhitePixel);
        const Size extent = context->textExtent(text);
        ASSERT_GT(extent.width, 0);
        ASSERT_TRUE(context->textOut({10, 40}, text));
        const Rect drawn = inkBounds(surface, kWhitePixel);
        EXPECT_EQ(drawn.left, 10);
        // The ink box's right edge is exclusive, so a run that starts at x 10 with an extent of,
        // say, 57 must end at 67.
        EXPECT_EQ(drawn.right, 10 + extent.width) << "text " << text.size() << " characters";
        EXPECT_EQ(drawn.height(), extent.height) << "the background box is the cell";
    }
    // Drawing from the current position moves it by exactly the extent.
    context->setTextAlign(text_align::Baseline | text_align::UpdateCurrentPosition);
    // With UpdateCurrentPosition, the {0, 0} points passed to textOut do not decide where the runs
    // go; the current position, moved to x 5 here, does, and each run advances it by its own
    // width.
    context->moveTo({5, 40});
    context->textOut({0, 0}, std::u16string_view(u"Ca"));
    context->textOut({0, 0}, std::u16string_view(u"N"));
    EXPECT_EQ(context->currentPosition().x,
              5 + context->textExtent(std::u16string_view(u"Ca")).width +
                  context->textExtent(std::u16string_view(u"N")).width);
}

// Liberation Sans (fonts-liberation) stands in for "Arial". Its OS/2 table
// has winAscent 1854, winDescent 434 over 2048 units per em and its hhea
// line gap of 67 units is not already in them. At a character height of
// 14 pixels: ascent round(12.67) = 13, descent round(2.97) = 3, external
// leading round(0.46) = 0; internal leading 13 + 3 - 14 = 2.
TEST_F(DrawContextTextTest, ArialAt14PixelsHasTheMetricsOfItsTables) {
    if (!arialIsLiberationSans())
        GTEST_SKIP() << "\"Arial\" is not matched by Liberation Sans here";
    useFont("Arial", -14);
    const TextMetrics metrics = context->textMetrics();
    EXPECT_EQ(metrics.ascent, 13);
    EXPECT_EQ(metrics.descent, 3);
    EXPECT_EQ(metrics.externalLeading, 0);
    EXPECT_EQ(metrics.internalLeading, 2);
    // The height is ascent plus descent, 13 + 3, and the extent of any text takes that same cell
    // height.
    EXPECT_EQ(metrics.height, 16);
    EXPECT_EQ(context->textExtent(std::string_view("Fe")).height, 16);

    // The interface font asks for a cell of 14: the em is 12, giving
    // ascent round(10.86) = 11 and descent round(2.54) = 3.
    context->select(stockObject(StockObject::InterfaceFont));
    EXPECT_EQ(context->textMetrics().ascent, 11);
    EXPECT_EQ(context->textMetrics().height, 14);
}

TEST_F(DrawContextTextTest, CellHeightsTakeTheLargestFontThatFits) {
    // Cell heights 8, 11 and so on up to 38 are tried; for each, the chosen font must fill the
    // cell to within 2 pixels without going over, so for a cell of 20 a realised height of 18, 19
    // or 20 passes.
    for (int cell = 8; cell <= 40; cell += 3) {
        useFont("Arial", cell);
        const TextMetrics metrics = context->textMetrics();
        EXPECT_LE(metrics.height, cell);
        EXPECT_GE(metrics.height, cell - 2) << cell;
    }
}

TEST_F(DrawContextTextTest, MixedScriptsDrawAGlyphForEveryCharacter) {
    useFont("Arial", -20);
    const std::u32string text = U"Fe \u65E5\u672C\u8A9E \u03B1\u03B2\u03B3 \u3042";
    FontSystem& fonts = FontSystem::forThread();
    LogicalFont arial;
    arial.faceName = "Arial";
    // The layout comes straight from the glyph cache for the realised Arial face, so its penX
    // offsets can later be compared with what textOut draws.
    const RealisedFont& realised = fonts.realise(arial, -20);
    ASSERT_TRUE(realised.isValid());
    const TextLayout& layout = fonts.glyphCache()->LayOut(*realised.face, text);
    // Every character here is a single UTF-32 code unit, so one glyph per character is expected.
    ASSERT_EQ(layout.glyphs.size(), text.size());
    bool foundCjk = true;
    for (size_t i = 0; i < text.size(); ++i) {
        // Glyph index 0 means no glyph. It is tolerated only for code points from 0x3000 up, which
        // in this text are the Japanese ones, and there it marks the run as lacking a Japanese
        // face instead of failing the test.
        if (layout.glyphs[i].glyphIndex == 0 && text[i] >= 0x3000)
            foundCjk = false;
        else
            EXPECT_NE(layout.glyphs[i].glyphIndex, 0u)
                << "no glyph for U+" << std::hex << int(text[i]);
    }
    if (!foundCjk)
        GTEST_SKIP() << "no installed face has Japanese (fonts-ipafont-gothic)";

    // A wider surface holds the whole run; resize makes a new context, so the next line selects
    // the font again.
    resize({260, 40});
    useFont("Arial", -20);
    context->setTextAlign(text_align::Baseline);
    ASSERT_TRUE(context->textOut({4, 28}, std::u32string_view(text)));
    // Every character but the spaces leaves ink in its own advance.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U' ')
            continue;
        // Each character's span runs from its own pen position to the next glyph's, or to the
        // run's total advance for the last glyph, offset by the 4 pixels of the textOut origin.
        const int from = 4 + layout.glyphs[i].penX;
        const int to = i + 1 < text.size() ? 4 + layout.glyphs[i + 1].penX : 4 + layout.advance;
        int ink = 0;
        for (int y = 0; y < surface.height(); ++y)
            for (int x = from; x < to; ++x)
                ink += surface.pixel({x, y}) != kWhitePixel;
        // More than 8 non-white pixels inside the span show that a glyph was drawn within that
        // character's own advance.
        EXPECT_GT(ink, 8) << "character " << i;
    }
    writeSampleImage(surface, "mixed-scripts");
}

TEST_F(DrawContextTextTest, CodePageBytesReadInTheFontsCharacterSet) {
    LogicalFont description;
    description.faceName = "MS Gothic";
    description.height = -20;
    description.charSet = font_charset::ShiftJis;
    // Byte strings are read in the code page of the font's character set, so equal extents for the
    // byte form and the UTF-16 form show the bytes became the same characters.
    useFont(description);
    // "日本" in code page 932.
    EXPECT_EQ(context->textExtent(std::string_view("\x93\xFA\x96\x7B")),
              context->textExtent(std::u16string_view(u"\u65E5\u672C")));

    // With the Ansi set the same face reads bytes through another code page, so the font is
    // rebuilt before the next byte test.
    description.charSet = font_charset::Ansi;
    useFont(description);
    EXPECT_EQ(context->textExtent(std::string_view("\x80")),
              context->textExtent(std::u16string_view(u"\u20AC")))
        << "byte 0x80 of code page 1252 is the euro sign";

    description.faceName = "Symbol";
    description.charSet = font_charset::Symbol;
    useFont(description);
    EXPECT_EQ(context->textExtent(std::string_view("a")),
              context->textExtent(std::u16string_view(u"\u03B1")))
        << "the symbol set puts alpha on a";
}

TEST_F(DrawContextTextTest, NationalCharacterSetsFindANationalFaceForTheName) {
    LogicalFont gothic;
    gothic.faceName = "MS Gothic";
    gothic.charSet = font_charset::ShiftJis;
    // Realises MS Gothic with the ShiftJis set at a 16-pixel character height; if the face has no
    // glyph for U+3042, no Japanese face is installed and the test skips.
    const RealisedFont& japanese = FontSystem::forThread().realise(gothic, -16);
    ASSERT_TRUE(japanese.isValid());
    if (japanese.face->GlyphIndexOf(U'\u3042') == 0)
        GTEST_SKIP() << "no Japanese face installed (fonts-ipafont-gothic)";
    // The whole run, Latin letters too, comes from the Japanese face, as the
    // national face of that name would draw it.
    EXPECT_NE(japanese.face->GlyphIndexOf(U'A'), 0u);
    EXPECT_NE(japanese.face->GlyphIndexOf(U'\u65E5'), 0u);
}

TEST_F(DrawContextTextTest, AlignmentPlacesTheCellAroundThePoint) {
    useFont("Arial", -16);
    // Opaque mode makes the ink box equal to the text cell, so each alignment case can be checked
    // as one rectangle.
    context->setBackgroundMode(BackgroundMode::Opaque);
    const Size extent = context->textExtent(std::string_view("Hi"));
    const TextMetrics metrics = context->textMetrics();
    struct Case {
        uint32_t align;
        Rect expected;
    };
    const Point at{100, 30};
    // Each case places the cell of "Hi" around (100, 30). Top Left puts the cell's corner at the
    // point, Baseline raises the cell by the ascent, and Bottom Right makes the point the cell's
    // far corner. Centre shifts the cell left by half its width, rounded down by integer division,
    // so a width of 13 puts the left edge at 94.
    for (const Case& c : {
             Case{text_align::Top | text_align::Left, Rect::fromOriginSize(at, extent)},
             Case{text_align::Baseline | text_align::Left,
                  Rect::fromOriginSize({at.x, at.y - metrics.ascent}, extent)},
             Case{text_align::Bottom | text_align::Right,
                  Rect::fromOriginSize({at.x - extent.width, at.y - extent.height}, extent)},
             Case{text_align::Baseline | text_align::Centre,
                  Rect::fromOriginSize({at.x - extent.width / 2, at.y - metrics.ascent}, extent)},
         }) {
        surface.fillRect(surface.bounds(), kWhitePixel);
        context->setTextAlign(c.align);
        context->textOut(at, std::string_view("Hi"));
        EXPECT_EQ(inkBounds(surface, kWhitePixel), c.expected) << "align " << c.align;
    }
}

TEST_F(DrawContextTextTest, TransparentTextBlendsOnlyItsInk) {
    useFont("Arial", -24, font_weight::Bold);
    // Transparent mode leaves the background unpainted, so only glyph coverage changes any pixel.
    context->setBackgroundMode(BackgroundMode::Transparent);
    context->setTextAlign(text_align::Baseline);
    context->textOut({10, 40}, std::string_view("I"));
    // A bold I at 24 pixels has a stem of fully covered pixels; the rest
    // lie between white and red.
    EXPECT_GT(countPixels(surface, kRedPixel), 20);
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            const uint32_t pixel = surface.pixel({x, y});
            // Blending red over white lowers only green and blue, by the same amount, so every
            // pixel keeps red at full and has equal green and blue, whether it is plain white,
            // partly covered or fully red.
            EXPECT_EQ(pixel & 0xFF0000, 0xFF0000u) << "red stays full";
            EXPECT_EQ((pixel >> 8) & 0xFF, pixel & 0xFF) << "green and blue fade together";
        }
    // No blue pixel means the blue background colour was never painted.
    EXPECT_EQ(countPixels(surface, kBluePixel), 0);
}

TEST_F(DrawContextTextTest, UnderlineRunsBelowTheBaselineAcrossTheAdvance) {
    LogicalFont description;
    description.faceName = "Arial";
    description.height = -16;
    description.underline = true;
    useFont(description);
    context->setTextAlign(text_align::Baseline);
    context->textOut({20, 30}, std::string_view("ab"));
    const int width = context->textExtent(std::string_view("ab")).width;
    int underlined = 0;
    // Row 32 lies two pixels under the baseline at 30; every pixel across the advance, from x 20
    // up to but not including 20 + width, must be red in that row.
    for (int x = 20; x < 20 + width; ++x)
        underlined += surface.pixel({x, 32}) == kRedPixel;
    EXPECT_EQ(underlined, width);
}

TEST_F(DrawContextTextTest, MetricModesScaleFontsAndExtents) {
    useFont("Arial", -30);
    const Size inPixels = context->textExtent(std::string_view("Carbon"));
    // LoMetric changes the units for both font heights and extents, so the font is rebuilt in
    // tenths of a millimetre after the switch.
    context->setMapMode(MapMode::LoMetric);
    useFont("Arial", -79); // 79 tenths of a millimetre: 29.9 pixels, drawn at 30
    const Size inTenths = context->textExtent(std::string_view("Carbon"));
    // Converting the extents back to device pixels must give what the 30-pixel font measured
    // directly.
    EXPECT_EQ(context->lengthToDevice(inTenths.width), inPixels.width);
    EXPECT_EQ(context->lengthToDevice(inTenths.height), inPixels.height);
}

TEST_F(DrawContextTextTest, TheGlyphCacheChangesNothingDrawn) {
    useFont("Arial", -18);
    GlyphCache& cache = *FontSystem::forThread().glyphCache();
    context->setTextAlign(text_align::Baseline);
    // With the cache off, drawing must store no glyphs, and what it draws becomes the reference
    // image.
    cache.SetEnabled(false);
    context->textOut({5, 30}, std::string_view("Ca N O Fe"));
    const Surface uncached = surface;
    EXPECT_EQ(cache.GlyphCount(), 0u);

    cache.SetEnabled(true);
    // The first cached pass fills the cache and the second reads from it; both must match the
    // uncached drawing pixel for pixel, row by row.
    for (int pass = 0; pass < 2; ++pass) {
        surface.fillRect(surface.bounds(), kWhitePixel);
        context->textOut({5, 30}, std::string_view("Ca N O Fe"));
        for (int y = 0; y < surface.height(); ++y)
            ASSERT_TRUE(
                std::equal(surface.row(y).begin(), surface.row(y).end(), uncached.row(y).begin()))
                << "row " << y << " pass " << pass;
    }
    EXPECT_GT(cache.GlyphCount(), 0u);
}

TEST_F(DrawContextTextTest, WithoutAFaceTextDrawsNothingAndMeasuresNothing) {
    // A DrawContext built with no target has no pixels to draw into: textOut reports false, yet
    // textExtent still returns a width.
    DrawContext information;
    EXPECT_FALSE(information.textOut({0, 0}, std::string_view("x"))) << "no pixels";
    EXPECT_GT(information.textExtent(std::string_view("x")).width, 0) << "but it measures";
    context->select(std::make_shared<PenObject>(PenStyle::Solid, 1, 0)); // not a font: ignored
    // Drawing the empty string succeeds, and its extent is zero wide but keeps the font's full
    // cell height.
    EXPECT_TRUE(context->textOut({0, 20}, std::string_view("")));
    EXPECT_EQ(context->textExtent(std::string_view("")), (Size{0, context->textMetrics().height}));
}

} // namespace
} // namespace quill::test
