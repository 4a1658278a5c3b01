/*
 * Checks by pixel the marks DrawMark paints. Art turns a region of the fixture's surface into rows
 * of '.' for white and '#' for ink, so a small mark can be compared whole. Larger checks use the
 * ink bounds and colour counts instead.
 */
#include "RichTextFixture.h"

#include "framework/richtext/DrawMark.h"

#include <map>
#include <string>

namespace quill::test {
namespace {

class DrawMarkTest : public RichTextTest {
protected:
    // Area is half-open: {0, 0, 10, 10} yields ten rows of ten characters, matching a mark square
    // whose far corner (9, 9) is inclusive.
    [[nodiscard]] std::string Art(const Rect& area) const {
        std::string art;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x)
                art += surface.pixel({x, y}) == kWhitePixel ? '.' : '#';
            art += '\n';
        }
        return art;
    }
};

// Mark 79: in the square shrunk by a pixel, two diagonal bars two pixels
// across, corner to corner.
TEST_F(DrawMarkTest, Mark79IsACrossOfTwoBarsTwoPixelsAcross) {
    DrawMark(dc, mark_code::Cross, {0, 0, 9, 9});
    EXPECT_EQ(Art({0, 0, 10, 10}), "..........\n"
                                   ".##....##.\n"
                                   "..##..##..\n"
                                   "...####...\n"
                                   "....##....\n"
                                   "....##....\n"
                                   "...####...\n"
                                   "..##..##..\n"
                                   ".##....##.\n"
                                   "..........\n");
}

// Mark 80: a ring of the shrunk square, hollow, the same every way round.
TEST_F(DrawMarkTest, Mark80IsAHollowRing) {
    DrawMark(dc, mark_code::Ring, {0, 0, 16, 16});
    const std::string art = Art({0, 0, 17, 17});
    EXPECT_EQ(surface.pixel({8, 8}), kWhitePixel) << art;
    // Ink runs from 1 to 15 on each axis: the 17-pixel square shrunk by one pixel on every side.
    EXPECT_EQ(InkIn({0, 0, 17, 17}), (Rect{1, 1, 16, 16})) << art;
    // This checks point symmetry about the centre (8, 8).
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 17; ++x)
            EXPECT_EQ(surface.pixel({x, y}), surface.pixel({16 - x, 16 - y})) << art;
}

TEST_F(DrawMarkTest, EveryMarkStaysInItsSquareAndCodesOutsideDrawNothing) {
    // Mark n has code 0x2020 + n. The square (20,10) to (50,40) is inclusive, so marks 7 and 8 may
    // reach every edge, while the rest must stay a pixel inside, from 21 to 49 and from 11 to 39.
    for (int number = 1; number <= mark_code::kMarks; ++number) {
        Clear();
        const TextRect square{20, 10, 20 + 30, 10 + 30};
        DrawMark(dc, uint16_t(0x2020 + number), square);
        const Rect ink = Ink();
        ASSERT_FALSE(ink.isEmpty()) << number;
        const bool whole = number == 7 || number == 8;
        const Rect allowed = whole ? Rect{20, 10, 51, 41} : Rect{21, 11, 50, 40};
        EXPECT_TRUE(allowed.contains(ink)) << number;
    }
    for (uint16_t code : {0x2020, 0x2000, 0x2120, 0x207C, 0x20FF, 0x0000, 0xFFFF}) {
        Clear();
        DrawMark(dc, code, {0, 0, 20, 20});
        EXPECT_TRUE(Ink().isEmpty()) << std::hex << code;
    }
}

TEST_F(DrawMarkTest, MarksAreDrawnInTheTextColour) {
    dc.SetTextColour(0x00FF00);
    for (uint16_t code : {uint16_t(0x2021), mark_code::Cross, mark_code::Ring, uint16_t(0x206C)}) {
        Clear();
        DrawMark(dc, code, {0, 0, 20, 20});
        EXPECT_GT(CountPixels(0x00FF00), 0) << std::hex << code;
        // Every pixel is either the text colour or white, so no mark blends its edges.
        EXPECT_EQ(CountPixels(0x00FF00) + CountPixels(kWhitePixel),
                  surface.width() * surface.height());
    }
}

} // namespace
} // namespace quill::test
