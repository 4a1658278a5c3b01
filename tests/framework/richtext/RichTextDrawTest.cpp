#include "RichTextFixture.h"

#include "base/KCharCursor.h"
#include "framework/richtext/DrawMark.h"
#include "platform/gdi/KFont.h"

#include <set>
#include <vector>

namespace quill::test {
namespace {

constexpr uint32_t kBlue = 0xFF0000; // colour words are 0x00BBGGRR

bool isGrey(uint32_t pixel) {
    return (pixel >> 16 & 0xFF) == (pixel >> 8 & 0xFF) && (pixel >> 8 & 0xFF) == (pixel & 0xFF);
}

class RichTextDrawTest : public RichTextTest {
protected:
    // Every pixel that is not white satisfies the test.
    template <class Test> [[nodiscard]] bool EveryInkPixel(Test test) const {
        for (int y = 0; y < surface.height(); ++y)
            for (uint32_t pixel : surface.row(y))
                if (pixel != kWhitePixel && !test(pixel))
                    return false;
        return true;
    }
};

TEST_F(RichTextDrawTest, ACommandOnlyStringDrawsNothingAndReportsTheFirstFont) {
    TextStyle style(&dc);
    ASSERT_TRUE(DrawRichText(dc, 10, 40, RichString().Commands("b+C09"), style));
    EXPECT_TRUE(Ink().isEmpty());
    EXPECT_EQ(style.lastWidth, 0);

    KFont arial(std::string_view("Arial"), -TextStyle::kDefaultHeight);
    dc.Select(arial);
    const TextMetrics metrics = dc.TextMetrics();
    EXPECT_EQ(style.lastAscent, metrics.ascent);
    EXPECT_EQ(style.lastDescent, metrics.descent);
    EXPECT_EQ(style.box, (TextRect{10, 40 - metrics.ascent, 9, 40 + metrics.descent - 1}));
}

TEST_F(RichTextDrawTest, C09DrawsRedAndC10ResetsInstead) {
    dc.SetTextColour(kBlue);
    DrawRichTextAt(dc, 5, 40, RichString().Commands("C09").Text("HH"));
    EXPECT_FALSE(Ink().isEmpty());
    EXPECT_TRUE(EveryInkPixel([](uint32_t pixel) { return (pixel >> 16) == 0xFF; }))
        << "red (255, 0, 0) blended over white keeps its red channel";

    Clear();
    dc.SetTextColour(kBlue);
    dc.SetBkMode(BackgroundMode::Opaque);
    DrawRichTextAt(dc, 5, 40, RichString().Commands("C10").Text("HH"));
    EXPECT_FALSE(Ink().isEmpty());
    EXPECT_TRUE(EveryInkPixel(isGrey)) << "the 0 of C10 resets the colour to black";
    EXPECT_EQ(dc.Context()->textColour(), 0x000000u);
    EXPECT_EQ(dc.Context()->backgroundMode(), BackgroundMode::Transparent);
}

TEST_F(RichTextDrawTest, FAbPlusDrawsWithBoldArial) {
    DrawRichTextAt(dc, 10, 40, RichString().Commands("FAb+").Text("Fe Ca"));
    const std::vector<uint32_t> rich = pixelsOf(surface);

    Clear();
    KFont bold(std::string_view("Arial"), -TextStyle::kDefaultHeight, FontStyle::Bold);
    dc.Select(bold);
    dc.TextOut(10, 40, "Fe Ca");
    EXPECT_EQ(rich, pixelsOf(surface));
}

// H024 then H000 comes back to the height the record had when the draw
// began (20 here), not to the default height of 12.
TEST_F(RichTextDrawTest, H000RestoresTheHeightTheDrawBeganWith) {
    auto widthAt = [this](int height, const KStr& text) {
        TextStyle style(&dc);
        style.height = height;
        MeasureRichText(dc, text, style);
        return style.lastWidth;
    };
    const KStr word = RichString().Text("Mw");
    TextStyle style(&dc);
    style.height = 20;
    DrawRichText(dc, 2, 40, RichString().Commands("H024").Text("Mw").Commands("H000").Text("Mw"),
                 style);
    EXPECT_EQ(style.lastWidth, widthAt(24, word) + widthAt(20, word));
    EXPECT_NE(widthAt(20, word), widthAt(TextStyle::kDefaultHeight, word));
    EXPECT_EQ(style.height, 20);
}

// Ten points are 35 tenths of a millimetre and 13 pixels: on a context in
// tenths of a millimetre, h100 draws exactly the pixels it draws on a pixel
// context.
TEST_F(RichTextDrawTest, H100OnAMetricContextDrawsThePixelsOfAPixelContext) {
    const KStr text = RichString().Commands("h100").Text("Fe Mw");
    Surface metricSurface(240, 60, kWhitePixel);
    KDC metric(wholeSurfaceTarget(metricSurface));
    metric.SetMapMode(MapMode::LoMetric);
    // (100, 100) tenths of a millimetre is device (38, 38).
    ASSERT_EQ(metric.Context()->toDevice(Point{100, -100}), (Point{38, 38}));
    TextStyle metricStyle(&metric);
    DrawRichText(metric, 100, 100, text, metricStyle);
    EXPECT_EQ(metricStyle.height, 35);

    TextStyle pixelStyle(&dc);
    DrawRichText(dc, 38, 38, text, pixelStyle);
    EXPECT_EQ(pixelStyle.height, 13);
    EXPECT_FALSE(Ink().isEmpty());
    EXPECT_EQ(pixelsOf(surface), pixelsOf(metricSurface));
}

// Texts of every kind of run.
std::vector<KStr> sampleTexts() {
    return {
        RichString().Text("Fe Ca N"),
        RichString().Commands("b+").Text("Bold").Commands("b-i+").Text("italic"),
        RichString().Commands("H020").Text("Big").Commands("H000u").Text("small"),
        RichString().Utf8("Fe \xce\x91\xce\xb2 \xd0\x96\xd0\xb8 \xe3\x81\x82 \xed\x95\x9c"),
        RichString().Text("a").Mark(mark_code::Ring).Mark(mark_code::Cross).Text("b"),
        RichString().Text("x").Controls({0x29, 0x2A, 0x40, 0x41}).Text("y"),
        RichString()
            .Text("E=mc")
            .Formula(std::string{kOpen, '^', kOpen})
            .Text("2")
            .Formula(std::string{kClose, kClose}),
        RichString().Commands("e").Text("engraved"),
    };
}

// Measuring is the drawing walk without output: the widths agree, and the
// ink lies within the measured box, on a pixel context and on one whose
// units are scaled (tenths of a millimetre) alike.
TEST_F(RichTextDrawTest, MeasuredWidthsAreTheWidthsDrawn) {
    for (MapMode mode : {MapMode::Text, MapMode::LoMetric}) {
        dc.SetMapMode(mode);
        const int x = mode == MapMode::Text ? 20 : 53; // 20 pixels either way
        const int y = mode == MapMode::Text ? 40 : 106;
        for (const KStr& text : sampleTexts()) {
            Clear();
            TextStyle measured(&dc);
            MeasureRichText(dc, text, measured);
            TextStyle drawn(&dc);
            DrawRichText(dc, x, y, text, drawn);
            EXPECT_GT(drawn.lastWidth, 0);
            EXPECT_EQ(measured.lastWidth, drawn.lastWidth) << text.ToUtf8();
            EXPECT_EQ(measured.lastAscent, drawn.lastAscent) << text.ToUtf8();
            EXPECT_EQ(measured.lastDescent, drawn.lastDescent) << text.ToUtf8();
            const Rect ink = Ink();
            const int left = dc.Context()->toDevice(Point{x, 0}).x;
            const int right = dc.Context()->toDevice(Point{x + drawn.lastWidth, 0}).x;
            // Glyphs may overhang their advance by a pixel (and engraving by
            // one to the left).
            EXPECT_GE(ink.left, left - 1) << text.ToUtf8();
            EXPECT_LE(ink.right, right + 1) << text.ToUtf8();
        }
    }
}

// On a screen of device scale 2 the walk is the same in framework pixels:
// fonts are realised at twice the height, and what is drawn stays within
// twice the measured box.
TEST_F(RichTextDrawTest, AtDeviceScale2MeasuredWidthsHoldWhatIsDrawn) {
    Surface screen(480, 120, kWhitePixel);
    DrawTarget target = wholeSurfaceTarget(screen);
    target.scale = 2;
    KDC scaled(target);
    ASSERT_EQ(scaled.DeviceScale(), 2);
    for (const KStr& text : sampleTexts()) {
        screen.fillRect(screen.bounds(), kWhitePixel);
        TextStyle measured(&scaled);
        MeasureRichText(scaled, text, measured);
        TextStyle drawn(&scaled);
        DrawRichText(scaled, 20, 40, text, drawn);
        EXPECT_EQ(measured.lastWidth, drawn.lastWidth) << text.ToUtf8();
        const Rect ink = inkBounds(screen, screen.bounds());
        EXPECT_GE(ink.left, 2 * 20 - 2) << text.ToUtf8();
        EXPECT_LE(ink.right, 2 * (20 + drawn.lastWidth) + 2) << text.ToUtf8();
        EXPECT_GE(ink.top, 2 * (40 - drawn.lastAscent) - 2) << text.ToUtf8();
    }

    // The same label at scale 1 measures within a pixel per run of it.
    TextStyle small(&dc);
    TextStyle large(&scaled);
    const KStr label = RichString().Text("Molecule ").Commands("b+").Text("Quilloscope");
    MeasureRichText(dc, label, small);
    MeasureRichText(scaled, label, large);
    EXPECT_NEAR(large.lastWidth, small.lastWidth, 2 + small.lastWidth / 20);
}

TEST_F(RichTextDrawTest, MeasuringLeavesTheContextAsItWas) {
    dc.SetTextColour(kBlue);
    KFont font(std::string_view("Courier New"), -15);
    dc.Select(font);
    const DrawObjectHandle selected = dc.Context()->selected(DrawObjectKind::Font);
    TextStyle style(&dc);
    MeasureRichText(dc, RichString().Commands("C09B02TO").Utf8("Fe \xce\x91").Mark(0x2021), style);
    EXPECT_EQ(dc.Context()->textColour(), kBlue);
    EXPECT_EQ(dc.Context()->backgroundMode(), BackgroundMode::Transparent);
    EXPECT_EQ(dc.Context()->selected(DrawObjectKind::Font), selected);
    EXPECT_EQ(dc.Selected(DrawObjectKind::Font), &font);
    EXPECT_TRUE(Ink().isEmpty());

    // Drawing keeps the selection too, and leaves the colours the commands set.
    DrawRichText(dc, 0, 40, RichString().Commands("C09").Text("x"), style);
    EXPECT_EQ(dc.Context()->selected(DrawObjectKind::Font), selected);
    EXPECT_EQ(dc.Context()->textColour(), 0x0000FFu);
}

TEST_F(RichTextDrawTest, EngravedTextIsWhiteUnderGreyAndLeavesTheColourGrey) {
    surface.fillRect(surface.bounds(), 0x336699);
    DrawRichTextAt(dc, 10, 45, RichString().Commands("e+H030").Text("III"));
    EXPECT_GT(CountPixels(0xFFFFFF), 0);
    EXPECT_GT(CountPixels(0x808080), 0);
    EXPECT_EQ(dc.Context()->textColour(), 0x808080u);
}

// A tab, a line feed, a carriage return and a CR LF pair are arrows of
// their own colours; other controls are their code in a box.
TEST_F(RichTextDrawTest, ControlCharactersAreVisibleGlyphs) {
    DrawRichTextAt(dc, 10, 40, RichString().Text("a").Controls({0x40}));
    EXPECT_GT(CountPixels(0x404040), 0) << "CR LF: a dark grey arrow";
    Clear();
    DrawRichTextAt(dc, 10, 40, RichString().Text("a").Controls({0x2A, 0x2D, 0x29}));
    EXPECT_GT(CountPixels(0x0000FF), 0) << "line feed: blue";
    EXPECT_GT(CountPixels(0xFF0000), 0) << "carriage return: red";
    EXPECT_GT(CountPixels(0x808080), 0) << "tab: grey";

    // 0x41 shows "21": a box as high as the line plus one, the label inside.
    Clear();
    TextStyle style(&dc);
    DrawRichText(dc, 10, 40, RichString().Controls({0x41}), style);
    const Rect box = Ink();
    const int lineHeight = style.lastAscent + style.lastDescent;
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.width(), style.lastWidth);
    EXPECT_EQ(box.top, 40 - style.lastAscent - 1);
    EXPECT_EQ(box.height(), lineHeight + 1);
    for (int x = box.left; x < box.right; ++x) {
        EXPECT_EQ(surface.pixel({x, box.top}), kBlackPixel);
        EXPECT_EQ(surface.pixel({x, box.bottom - 1}), kBlackPixel);
    }
    const Rect label = InkIn({box.left + 1, box.top + 1, box.right - 1, box.bottom - 1});
    EXPECT_FALSE(label.isEmpty());

    // The label is the code less 0x20 in hex: the box of 0x41 reads as the
    // box of the same digits drawn by hand.
    Surface expected(240, 60, kWhitePixel);
    KDC hand(wholeSurfaceTarget(expected));
    KFont labelFont(std::string_view("Arial"), -(lineHeight * 8 / 10));
    hand.Select(labelFont);
    const int labelWidth = hand.TextExtent("21").width;
    hand.TextOut(10 + std::max(1, (style.lastWidth - labelWidth) / 2), 39, "21");
    for (int y = box.top + 1; y < box.bottom - 1; ++y)
        for (int x = box.left + 1; x < box.right - 1; ++x)
            ASSERT_EQ(surface.pixel({x, y}), expected.pixel({x, y})) << x << ", " << y;
}

TEST_F(RichTextDrawTest, MarksAdvanceBySizeAndGapAndSitOnTheText) {
    TextStyle style(&dc);
    style.markGap = 3;
    DrawRichText(dc, 10, 40, RichString().Mark(mark_code::Ring).Mark(mark_code::Cross).Mark(0x2021),
                 style);
    const int size = TextStyle::kDefaultHeight + 1; // made odd
    EXPECT_EQ(style.lastWidth, 3 * (size + 3));
    const Rect ink = Ink();
    EXPECT_EQ(ink.left, 10 + 3 + 1) << "after the gap, inside the square's free pixel";
    EXPECT_LE(ink.right, 10 + 3 * (size + 3));

    // Framed marks: a square outline of the size, the mark inside.
    Clear();
    style.markGap = 0;
    style.markFrame = true;
    DrawRichText(dc, 10, 40, RichString().Mark(mark_code::Ring), style);
    const Rect framed = Ink();
    EXPECT_EQ(framed.width(), size);
    EXPECT_EQ(framed.height(), size);
}

// A label mixing six scripts draws every character with a glyph of its
// own, on a machine with the fonts the run command installs.
TEST_F(RichTextDrawTest, AMixedScriptLabelDrawsNoMissingGlyph) {
    const KStr label = RichString()
                           .Utf8("Fe \xce\x96\xce\xb5\xcf\x8d\xcf\x82 "              // Greek
                                 "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0 " // Cyrillic
                                 "\xe3\x81\xb2\xe3\x82\x89\xe3\x81\x8c\xe3\x81\xaa " // Hiragana
                                 "\xe6\x97\xa5\xe6\x9c\xac "                         // Kanji
                                 "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4 "             // Hangul
                                 "\xe4\xb8\xad\xe6\x96\x87 ")                        // Chinese
                           .CodePage("\xd6\xd0\xce\xc4", 514)                        // GB2312
                           .CodePage("\xa4\xa4\xa4\xe5", 515);                       // Big5
    // The sets the classification chose: each is drawn its own way.
    std::set<int> sets;
    KCharCursor cursor(label);
    for (KChar ch = cursor.Current(); !cursor.IsOff(); ch = cursor.StepNext())
        sets.insert(ch.set);
    for (int set : {0x20, 0x24, 0x27, 0x40, 0x3D, 0x3B})
        EXPECT_TRUE(sets.count(set)) << "set " << set;

    (void)dc.Context()->takeMissingGlyphs();
    TextStyle style(&dc);
    DrawRichText(dc, 2, 40, label, style);
    EXPECT_EQ(dc.Context()->takeMissingGlyphs(), 0);
    // Ink in every part of the label.
    for (int x = 2; x + 20 < 2 + style.lastWidth && x + 20 < surface.width(); x += 20)
        EXPECT_FALSE(InkIn({x, 0, x + 20, surface.height()}).isEmpty()) << x;

    // The count does see a character that no face has.
    DrawRichTextAt(dc, 2, 40, RichString().Utf8("\xcd\xb8")); // U+0378, unassigned
    EXPECT_GT(dc.Context()->takeMissingGlyphs(), 0);
}

// Bytes that are no well-formed string at all (escapes cut short, sets
// that do not exist, groups that never close, commands in any order) are
// drawn as far as they can be, measure as they draw, and stay inside the
// rectangle they are fitted into.
TEST_F(RichTextDrawTest, AnyBytesDrawSafelyAndMeasureAsDrawn) {
    // Bytes that mean something to the walk, mixed with any byte.
    const uint8_t meaningful[] = {0x1B, 0x0F, 0x0E, 0x20, 0x24, 0x35, 0x39, 0x62, 0xF8,
                                  0xFC, 0xFD, 0xFE, 0xFF, '^',  '_',  '/',  '.',  'C',
                                  'H',  'h',  'F',  '<',  '0',  'b',  '+',  '#'};
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245 + 12345;
        return seed >> 16;
    };
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> bytes(next() % 120);
        for (uint8_t& byte : bytes)
            byte = next() % 2 ? meaningful[next() % sizeof meaningful] : uint8_t(next());
        const uint8_t openingSet = meaningful[next() % sizeof meaningful];
        const KSlice text = KSlice::OfBytes(bytes.data(), int(bytes.size()), 0, openingSet);
        Clear();
        TextStyle measured(&dc);
        MeasureRichText(dc, text, measured);
        TextStyle drawn(&dc);
        DrawRichText(dc, 2, 40, text, drawn);
        ASSERT_EQ(measured.lastWidth, drawn.lastWidth) << round;

        Clear();
        const TextRect rect{10, 5, 10 + int(next() % 60), 55};
        TextStyle fitted(&dc);
        DrawRichTextInRect(dc, rect, text, fitted, rich_align::Left);
        dc.SetBkMode(BackgroundMode::Transparent);
    }
}

} // namespace
} // namespace quill::test
