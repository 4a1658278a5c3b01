/*
 * Tests for DrawRichTextInRect, which fits rich text into a rectangle. When the text is too wide
 * it cuts it short and adds dots. It also places the baseline by the alignment flags, with
 * WholeText and empty inputs as edge cases. Widths come from MeasureRichText through WidthOf, and
 * the ink left on the fixture's surface is checked against them.
 */
#include "RichTextFixture.h"

#include "base/KStrFunctions.h"

namespace quill::test {
namespace {

class RichTextFitTest : public RichTextTest {
protected:
    // Has a plain run and a bold run, so a cut can land before or after the b+ command.
    const KStr longText = RichString().Text("Molecule ").Commands("b+").Text("Quilloscope");

    // Uses a fresh style each call, so every measurement starts from the default style, not from
    // what an earlier draw left.
    [[nodiscard]] int WidthOf(const KStr& text) {
        TextStyle style(&dc);
        MeasureRichText(dc, text, style);
        return style.lastWidth;
    }
};

// However much too wide the text is, what is drawn (dots included) stays
// within the rectangle's columns, and the dots are there.
TEST_F(RichTextFitTest, TheEllipsisStaysInsideTheRectangle) {
    const int full = WidthOf(longText);
    for (int width = 8; width < full; ++width) {
        Clear();
        // Right edges are inclusive, so this rectangle spans exactly `width` columns, for example
        // 20 to 27 when width is 8.
        const TextRect rect{20, 5, 20 + width - 1, 50};
        TextStyle style(&dc);
        const Point origin = DrawRichTextInRect(dc, rect, longText, style, rich_align::Left);
        const Rect ink = Ink();
        ASSERT_FALSE(ink.isEmpty()) << width;
        EXPECT_EQ(origin.x, 20);
        // The test expects the dots whenever the drawn text leaves more than six columns free.
        // They are three black pixels on the baseline at 1, 3 and 5 past the text's end.
        if (style.lastWidth < width - 6) {
            EXPECT_GE(ink.left, rect.left) << width;
            EXPECT_LE(ink.right, rect.right + 1) << width;
            const int end = origin.x + style.lastWidth;
            for (int dot : {1, 3, 5})
                EXPECT_EQ(surface.pixel({end + dot, origin.y}), kBlackPixel) << width;
        } else {
            // Not even one character fits: it is drawn alone, without dots.
            EXPECT_EQ(surface.pixel({origin.x + style.lastWidth + 1, origin.y}), kWhitePixel);
        }
    }
}

TEST_F(RichTextFitTest, TheEllipsisStaysInsideTheRectangleAtDeviceScale2) {
    Surface screen(480, 120, kWhitePixel);
    DrawTarget target = wholeSurfaceTarget(screen);
    target.scale = 2;
    KDC scaled(target);
    // The rectangle is in framework pixels, so its ink is checked against doubled columns on the
    // scale-2 surface.
    for (int width = 20; width < 120; width += 7) {
        screen.fillRect(screen.bounds(), kWhitePixel);
        const TextRect rect{20, 5, 20 + width - 1, 50};
        TextStyle style(&scaled);
        DrawRichTextInRect(scaled, rect, longText, style, rich_align::Left);
        const Rect ink = inkBounds(screen, screen.bounds());
        ASSERT_FALSE(ink.isEmpty()) << width;
        EXPECT_GE(ink.left, 2 * rect.left) << width;
        EXPECT_LE(ink.right, 2 * (rect.right + 1)) << width;
    }
}

TEST_F(RichTextFitTest, TheLongestBeginningThatFitsIsDrawn) {
    const int full = WidthOf(longText);
    const TextRect rect{0, 0, full / 2, 40};
    TextStyle style(&dc);
    DrawRichTextInRect(dc, rect, longText, style, rich_align::Left);
    const int shown = style.lastWidth;
    // What is drawn leaves room for the six columns the dots need.
    EXPECT_LT(shown, rect.Width() - 6);
    // One more character would not have fitted.
    for (int characters = 1; characters < longText.Count(); ++characters) {
        const int width = WidthOf(KStr(Left(longText, characters)));
        if (width == shown) {
            EXPECT_GE(WidthOf(KStr(Left(longText, characters + 1))), rect.Width() - 6);
            return;
        }
    }
    ADD_FAILURE() << "the drawn width is no beginning's width";
}

TEST_F(RichTextFitTest, AlignmentPlacesTheBaseline) {
    const KStr text = RichString().Text("Fe");
    TextStyle probe(&dc);
    MeasureRichText(dc, text, probe);
    const int width = probe.lastWidth;
    const int ascent = probe.lastAscent;
    const int descent = probe.lastDescent;
    // The edges are inclusive: columns 10 to 109 and rows 10 to 49.
    const TextRect rect{10, 10, 109, 49}; // 100 x 40
    struct Case {
        uint32_t alignment;
        Point origin;
    };
    // Each origin is the baseline point. For example, with ascent 11 and no external leading,
    // centring gives y = 10 + (40 - 11) / 2 + 11 = 35.
    const Case cases[] = {
        {rich_align::Left | rich_align::Top, {10, 10 + ascent}},
        {rich_align::Right | rich_align::Bottom, {10 + 100 - width, 10 + 40 - descent}},
        {rich_align::Centre | rich_align::VerticalCentre,
         {10 + (100 - width) / 2, 10 + (40 - ascent) / 2 - probe.lastExternalLeading + ascent}},
        {0x0007 | rich_align::BaselineOnTop, {10, 10}},
    };
    for (const Case& test : cases) {
        TextStyle style(&dc);
        EXPECT_EQ(DrawRichTextInRect(dc, rect, text, style, test.alignment, {}), test.origin)
            << std::hex << test.alignment;
        EXPECT_EQ(style.lastX, test.origin.x);
    }
    TextStyle moved(&dc);
    // The offset {3, 4} moves the origin, giving 10 + 3 and 10 + 4 + ascent.
    EXPECT_EQ(DrawRichTextInRect(dc, rect, text, moved, rich_align::Left | rich_align::Top, {3, 4}),
              (Point{13, 14 + ascent}));
}

TEST_F(RichTextFitTest, WholeTextAndEmptyCases) {
    TextStyle style(&dc);
    const TextRect narrow{0, 0, 9, 40};
    // With WholeText the full width is drawn, though the rectangle is only ten columns wide.
    DrawRichTextInRect(dc, narrow, longText, style, rich_align::Left | rich_align::WholeText);
    EXPECT_EQ(style.lastWidth, WidthOf(longText)) << "drawn whole";

    Clear();
    // A width of zero, a height of zero or an empty text each return (0, 0), and none of them
    // draws anything.
    EXPECT_EQ(DrawRichTextInRect(dc, {0, 0, -1, 40}, longText, style, 0), (Point{0, 0}));
    EXPECT_EQ(DrawRichTextInRect(dc, {0, 0, 50, -1}, longText, style, 0), (Point{0, 0}));
    EXPECT_EQ(DrawRichTextInRect(dc, {0, 0, 50, 40}, KStr(), style, 0), (Point{0, 0}));
    EXPECT_TRUE(Ink().isEmpty());
}

// The fitting measures before it draws; the commands of the text must not
// change what the draw starts from (the colour of the text before them).
TEST_F(RichTextFitTest, TextBeforeAColourCommandKeepsTheColourItStartedIn) {
    TextStyle style(&dc);
    DrawRichTextInRect(dc, {0, 0, 239, 59}, RichString().Text("II").Commands("C09H030").Text("II"),
                       style, rich_align::Left | rich_align::Top);
    // The first six columns hold the "II" drawn before C09 changes the colour to red.
    const Rect left = InkIn({0, 0, 6, 60});
    ASSERT_FALSE(left.isEmpty());
    for (int y = left.top; y < left.bottom; ++y)
        for (int x = left.left; x < left.right; ++x) {
            if (surface.pixel({x, y}) != kWhitePixel) {
                // Surface pixels are 0x00RRGGBB, so a full top byte would mean red ink.
                EXPECT_NE(surface.pixel({x, y}) >> 16, 0xFFu) << "black, not red";
            }
        }
}

} // namespace
} // namespace quill::test
