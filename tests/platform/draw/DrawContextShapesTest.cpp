/*
 * Draws lines, outlines, fills, patterns, clips, origins, map modes and palette colours through a
 * DrawContext onto a white surface and checks exact pixels. SetUp gives each test an 8 by 6
 * surface. resize rebuilds the surface and the context together, so the new context starts with
 * none of the earlier pen, brush, clip or origin selections. The fixture keeps the current pen and
 * brush in its own handles and renders the surface as text with art(). floodStaysInside proves
 * that an outline has no gap.
 */
#include "PixelArt.h"

#include "platform/draw/DrawContext.h"
#include "platform/draw/PaletteTable.h"
#include "platform/draw/StockObjects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>

namespace quill::test {
namespace {

// Colour words (0x00BBGGRR) of the pixels PixelArt.h names.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kBlack = 0x000000;

class DrawContextShapesTest : public testing::Test {
protected:
    void SetUp() override { resize({8, 6}); }

    void resize(Size size) {
        // The context draws into surface, so it is released before surface is replaced and is then
        // made again on the replacement.
        context.reset();
        surface = Surface(size.width, size.height, kWhitePixel);
        context = std::make_unique<DrawContext>(wholeSurfaceTarget(surface));
    }

    [[nodiscard]] std::string art() const {
        return pixelArt(surface, kWhitePixel,
                        {{kBlackPixel, '#'}, {kRedPixel, 'R'}, {kBluePixel, 'B'}});
    }

    void usePen(PenStyle style, int width, uint32_t colour) {
        pen = std::make_shared<PenObject>(style, width, colour);
        context->select(pen);
    }
    void useBrush(BrushStyle style, uint32_t colour) {
        brush = std::make_shared<BrushObject>(style, colour);
        context->select(brush);
    }

    // Whether white pixels reachable from start (4-connected) stay inside box.
    [[nodiscard]] bool floodStaysInside(Point start, const Rect& box) const {
        // This is a breadth-first walk over white pixels. Pixels off the surface or not white stop
        // the spread, seen visits each pixel once, and the first white pixel reached outside box
        // returns false. A start that is not white returns true at once. Only the four straight
        // neighbours are queued, so an outline joined only corner to corner still counts as
        // closed.
        std::vector<bool> seen(size_t(surface.width() * surface.height()), false);
        std::deque<Point> queue{start};
        while (!queue.empty()) {
            const Point p = queue.front();
            queue.pop_front();
            if (!surface.bounds().contains(p) || surface.pixel(p) != kWhitePixel)
                continue;
            const size_t at = size_t(p.y * surface.width() + p.x);
            if (seen[at])
                continue;
            seen[at] = true;
            if (!box.contains(p))
                return false;
            for (Point step : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}})
                queue.push_back(p + step);
        }
        return true;
    }

    Surface surface;
    std::unique_ptr<DrawContext> context;
    DrawObjectHandle pen;
    DrawObjectHandle brush;
};

TEST_F(DrawContextShapesTest, LinesStepAlongTheLongerAxisAndLeaveOutTheirEnd) {
    // x is the longer axis, so five pixels x = 0..4 are drawn with y stepping 0, 0, 1, 1, 2. The
    // end (5, 2) is left out but becomes the current position.
    context->moveTo({0, 0});
    context->lineTo({5, 2});
    EXPECT_EQ(art(), "##......\n"
                     "..##....\n"
                     "....#...\n"
                     "........\n"
                     "........\n"
                     "........\n");
    EXPECT_EQ(context->currentPosition(), (Point{5, 2}));
}

TEST_F(DrawContextShapesTest, EveryDirectionDrawsItsLengthWithoutTheEndPixel) {
    resize({11, 11});
    const Point centre{5, 5};
    for (Point end : {Point{9, 5}, Point{9, 9}, Point{5, 9}, Point{1, 9}, Point{1, 5}, Point{1, 1},
                      Point{5, 1}, Point{9, 1}, Point{8, 3}, Point{2, 7}}) {
        surface.fillRect(surface.bounds(), kWhitePixel);
        context->moveTo(centre);
        context->lineTo(end);
        // For the end (8, 3) the count is max(3, 2) = 3, with the centre counted and the end not.
        const int length = std::max(std::abs(end.x - centre.x), std::abs(end.y - centre.y));
        EXPECT_EQ(countPixels(surface, kBlackPixel), length) << "to " << end.x << "," << end.y;
        EXPECT_EQ(surface.pixel(centre), kBlackPixel);
        EXPECT_EQ(surface.pixel(end), kWhitePixel);
    }
    // A line to its own start draws nothing.
    surface.fillRect(surface.bounds(), kWhitePixel);
    context->moveTo(centre);
    context->lineTo(centre);
    EXPECT_EQ(countPixels(surface, kBlackPixel), 0);
}

TEST_F(DrawContextShapesTest, FarAwayCoordinatesDrawOnlyWhatIsVisibleAndDrawItPromptly) {
    resize({11, 11});
    // Each of these would take billions of steps walked from its start.
    context->moveTo({-1000000000, 3});
    context->lineTo({1000000000, 3});
    // The line fills all 11 columns of row 3 and nothing else.
    EXPECT_EQ(countPixels(surface, kBlackPixel), 11);
    surface.fillRect(surface.bounds(), kWhitePixel);
    context->moveTo({-500000000, -500000000});
    context->lineTo({500000000, 500000000});
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(surface.pixel({i, i}), kBlackPixel) << i;
    EXPECT_EQ(countPixels(surface, kBlackPixel), 11);
    // A slanted line cut by the bounds keeps the pixels of the whole walk.
    surface.fillRect(surface.bounds(), kWhitePixel);
    context->moveTo({-7, -3});
    // The reference draws the same line shifted by (20, 10) on a surface that holds it whole.
    // Matching pixels mean that clipping to the bounds did not move any step.
    context->lineTo({13, 5});
    Surface whole(40, 30, kWhitePixel);
    DrawContext reference(wholeSurfaceTarget(whole));
    reference.moveTo({13, 7});
    reference.lineTo({33, 15});
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x)
            EXPECT_EQ(surface.pixel({x, y}), whole.pixel({x + 20, y + 10})) << x << "," << y;

    surface.fillRect(surface.bounds(), kWhitePixel);
    // All of these edges lie far outside the 11 by 11 surface, so only the fill of the ellipse can
    // reach its middle.
    context->drawFocusRect({-2000000000, -2000000000, 2000000000, 2000000000});
    context->ellipse({-2000000000, -2000000000, 2000000000, 2000000000});
    context->frameRect({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, kRed);
    EXPECT_EQ(surface.pixel({5, 5}), kWhitePixel) << "the brush of the huge ellipse is white";
}

TEST_F(DrawContextShapesTest, RectangleOutlinesWithThePenInsideAndFillsWithTheBrush) {
    usePen(PenStyle::Solid, 1, kRed);
    useBrush(BrushStyle::Solid, kBlue);
    // The 1-pixel outline covers columns 1-6 and rows 1-4, and the brush fills the 4 by 2 inside.
    context->rectangle({1, 1, 7, 5});
    EXPECT_EQ(art(), "........\n"
                     ".RRRRRR.\n"
                     ".RBBBBR.\n"
                     ".RBBBBR.\n"
                     ".RRRRRR.\n"
                     "........\n");

    surface.fillRect(surface.bounds(), kWhitePixel);
    usePen(PenStyle::Solid, 2, kRed);
    useBrush(BrushStyle::Null, 0);
    // A width-2 pen stays inside the box and takes two pixels from each side.
    context->rectangle({0, 0, 8, 6});
    EXPECT_EQ(art(), "RRRRRRRR\n"
                     "RRRRRRRR\n"
                     "RR....RR\n"
                     "RR....RR\n"
                     "RRRRRRRR\n"
                     "RRRRRRRR\n");

    surface.fillRect(surface.bounds(), kWhitePixel);
    usePen(PenStyle::Null, 1, 0);
    useBrush(BrushStyle::Solid, kBlue);
    context->rectangle({2, 1, 5, 3});
    EXPECT_EQ(countPixels(surface, kBluePixel), 6)
        << "a null pen leaves the whole rectangle to the brush";
}

TEST_F(DrawContextShapesTest, FrameAndFillTakeAColourAndTouchOnlyTheirRectangle) {
    // The frame is one pixel thick around columns 0-3 and rows 0-2.
    context->frameRect({0, 0, 4, 3}, kRed);
    context->fillRect({5, 1, 8, 6}, kBlue);
    context->fillRect({3, 3, 3, 6}, kBlack); // empty: nothing
    EXPECT_EQ(art(), "RRRR....\n"
                     "R..R.BBB\n"
                     "RRRR.BBB\n"
                     ".....BBB\n"
                     ".....BBB\n"
                     ".....BBB\n");
}

TEST_F(DrawContextShapesTest, EllipseFillsItsBoxSymmetricallyAndItsOutlineIsClosed) {
    resize({22, 16});
    usePen(PenStyle::Solid, 1, kRed);
    useBrush(BrushStyle::Null, 0);
    const Rect box{1, 1, 21, 15};
    context->ellipse(box);
    EXPECT_EQ(inkBounds(surface, kWhitePixel), box) << "touches all four sides, never beyond";
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            const uint32_t pixel = surface.pixel({x, y});
            // The mirror of x is left + right - 1 - x and the mirror of y is top + bottom - 1 - y,
            // so x = 1 pairs with 20 and y = 1 pairs with 14.
            ASSERT_EQ(pixel, surface.pixel({box.left + box.right - 1 - x, y})) << x << "," << y;
            ASSERT_EQ(pixel, surface.pixel({x, box.top + box.bottom - 1 - y})) << x << "," << y;
        }
    EXPECT_TRUE(floodStaysInside({11, 8}, box)) << "the outline has no gap\n" << art();
    EXPECT_EQ(surface.pixel({11, 8}), kWhitePixel) << "a null brush leaves the inside";

    useBrush(BrushStyle::Solid, kBlue);
    context->ellipse(box);
    EXPECT_EQ(surface.pixel({11, 8}), kBluePixel);
    EXPECT_EQ(surface.pixel({1, 1}), kWhitePixel) << "corners stay outside";
}

TEST_F(DrawContextShapesTest, TinyEllipsesStayVisible) {
    useBrush(BrushStyle::Solid, kBlue);
    usePen(PenStyle::Null, 1, 0);
    // A 1 by 1 box must still light its one pixel. A box 2 wide and 6 tall must cover one of its
    // two columns on every row.
    context->ellipse({1, 1, 2, 2});
    context->ellipse({4, 0, 6, 6});
    EXPECT_EQ(surface.pixel({1, 1}), kBluePixel);
    for (int y = 0; y < 6; ++y)
        EXPECT_TRUE(surface.pixel({4, y}) == kBluePixel || surface.pixel({5, y}) == kBluePixel)
            << "row " << y;
}

TEST_F(DrawContextShapesTest, PolygonFillsLikeARectangleAndItsEdgesReachTheLastColumn) {
    useBrush(BrushStyle::Solid, kBlue);
    usePen(PenStyle::Null, 1, 0);
    const std::vector<Point> square{{2, 1}, {6, 1}, {6, 5}, {2, 5}};
    // With no pen, the fill covers columns 2-5 and rows 1-4, leaving out the right and bottom
    // edges just as a rectangle does.
    context->polygon(square);
    EXPECT_EQ(art(), "........\n"
                     "..BBBB..\n"
                     "..BBBB..\n"
                     "..BBBB..\n"
                     "..BBBB..\n"
                     "........\n");
    usePen(PenStyle::Solid, 1, kRed);
    // Drawn again with a red pen, the edges pass through each vertex, so the outline reaches
    // column 6 and row 5 and the blue keeps only the inside.
    context->polygon(square);
    EXPECT_EQ(art(), "........\n"
                     "..RRRRR.\n"
                     "..RBBBR.\n"
                     "..RBBBR.\n"
                     "..RBBBR.\n"
                     "..RRRRR.\n");
}

TEST_F(DrawContextShapesTest, PolygonsFillByTheEvenOddRule) {
    resize({9, 9});
    useBrush(BrushStyle::Solid, kBlue);
    usePen(PenStyle::Null, 1, 0);
    // A square drawn twice round, the second time inside: the inner one is a hole.
    const std::vector<Point> ring{{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0},
                                  {3, 3}, {6, 3}, {6, 6}, {3, 6}, {3, 3}};
    // The path goes round the outer square, along the diagonal to (3, 3), round the inner square,
    // and back along the same diagonal. Under even-odd the doubled diagonal adds nothing, and the
    // 3 by 3 inner square stays white, leaving 81 - 9 blue pixels.
    context->polygon(ring);
    EXPECT_EQ(surface.pixel({4, 4}), kWhitePixel);
    EXPECT_EQ(surface.pixel({1, 4}), kBluePixel);
    EXPECT_EQ(countPixels(surface, kBluePixel), 81 - 9);
}

TEST_F(DrawContextShapesTest, FocusRectangleDotsTheEdgeAndASecondCallRemovesIt) {
    context->drawFocusRect({1, 1, 7, 5});
    EXPECT_EQ(art(), "........\n"
                     ".#.#.#..\n"
                     "......#.\n"
                     ".#......\n"
                     "..#.#.#.\n"
                     "........\n");
    context->drawFocusRect({1, 1, 7, 5});
    // The second call undoes the first, so all 8 * 6 = 48 pixels are white again.
    EXPECT_EQ(countPixels(surface, kWhitePixel), 48);
}

TEST_F(DrawContextShapesTest, InvertingTwiceRestoresAndInvertsEveryChannel) {
    context->fillRect({0, 0, 8, 6}, kRed);
    context->invertRect({2, 2, 4, 4});
    // Red as a surface pixel inverts to 0x00FFFF. (4, 4) lies just past the right and bottom
    // edges, so it stays red.
    EXPECT_EQ(surface.pixel({2, 2}), 0x00FFFF);
    EXPECT_EQ(surface.pixel({4, 4}), kRedPixel);
    context->invertRect({2, 2, 4, 4});
    EXPECT_EQ(countPixels(surface, kRedPixel), 48);
}

TEST_F(DrawContextShapesTest, PatternsTileFromTheDeviceOriginInAnyFill) {
    auto pattern = std::make_shared<PatternImage>();
    pattern->width = 2;
    pattern->height = 2;
    pattern->pixels = {kRedPixel, kBluePixel, kBluePixel, kRedPixel};
    context->select(std::make_shared<BrushObject>(pattern));
    // Device pixel (x, y) takes pattern pixel (x mod 2, y mod 2), so (1, 1) takes index 3, which
    // is red.
    context->patBlt({1, 1, 4, 3}, rop::PatCopy);
    context->setWindowOrigin({-4, 0}); // the tiling stays with the device
    // Logical columns 0-2 land on device columns 4-6 and continue the first fill's tiling with no
    // seam.
    context->patBlt({0, 1, 3, 3}, rop::PatCopy);
    EXPECT_EQ(art(), "........\n"
                     ".RBRBRB.\n"
                     ".BRBRBR.\n"
                     "........\n"
                     "........\n"
                     "........\n");
}

TEST_F(DrawContextShapesTest, MonochromePatternsTakeTheTextAndBackgroundColours) {
    auto pattern = std::make_shared<PatternImage>();
    pattern->width = 2;
    pattern->height = 1;
    pattern->monochrome = true;
    pattern->pixels = {0x000000, 0xFFFFFF};
    context->select(std::make_shared<BrushObject>(pattern));
    context->setTextColour(kRed);
    context->setBackgroundColour(kBlue);
    // The brush is read back from the context. Black pattern pixels take the text colour and white
    // ones the background colour, which gives RBRB.
    context->fillRect({0, 0, 4, 1}, *static_cast<const BrushObject*>(
                                        context->selected(DrawObjectKind::Brush).get()));
    EXPECT_EQ(art().substr(0, 9), "RBRB....\n");
}

TEST_F(DrawContextShapesTest, PatternInvertCombinesBrushAndDestination) {
    context->fillRect({0, 0, 8, 6}, kBlue);
    useBrush(BrushStyle::Solid, 0xFFFFFF);
    context->patBlt({0, 0, 2, 1}, rop::PatInvert);
    context->patBlt({2, 0, 4, 1}, rop::Blackness);
    context->patBlt({4, 0, 6, 1}, rop::DstInvert);
    // The blue destination is 0x0000FF. XOR with the white brush and plain inversion both give
    // 0xFFFF00, and column 6 lies outside all three rectangles.
    EXPECT_EQ(surface.pixel({0, 0}), 0xFFFF00);
    EXPECT_EQ(surface.pixel({2, 0}), kBlackPixel);
    EXPECT_EQ(surface.pixel({4, 0}), 0xFFFF00);
    EXPECT_EQ(surface.pixel({6, 0}), kBluePixel);
}

TEST_F(DrawContextShapesTest, ClipRectanglesNarrowAndRestore) {
    EXPECT_TRUE(context->intersectClip({2, 1, 6, 5}));
    {
        // The narrowing made inside this block is undone when scope ends, so the outer clip {2, 1,
        // 6, 5} applies again below.
        ClipScope scope(*context);
        EXPECT_TRUE(context->intersectClip({4, 0, 8, 6}));
        // This is the intersection of {2, 1, 6, 5} and {4, 0, 8, 6}.
        EXPECT_EQ(context->clipBox(), (Rect{4, 1, 6, 5}));
        context->fillRect({0, 0, 8, 6}, kBlue);
    }
    context->setPixel({2, 1}, kRed);
    context->setPixel({1, 1}, kRed); // outside the clip
    EXPECT_EQ(art(), "........\n"
                     "..R.BB..\n"
                     "....BB..\n"
                     "....BB..\n"
                     "....BB..\n"
                     "........\n");
    EXPECT_FALSE(context->intersectClip({7, 0, 8, 1})) << "nothing left";
    context->resetClip();
    EXPECT_EQ(context->clipBox(), (Rect{0, 0, 8, 6}));
}

TEST_F(DrawContextShapesTest, WindowTargetsPlaceTheOriginAndClipToTheVisiblePart) {
    DrawTarget target;
    target.surface = &surface;
    target.origin = {2, 1};
    Region visible(Rect{2, 1, 8, 6});
    visible.subtract(Rect{4, 2, 6, 4}); // a child window above
    target.clip = visible;
    // Coordinates are window coordinates for a 6 by 5 window whose (0, 0) is surface (2, 1).
    // Drawing reaches only the visible region, which leaves out the child's {4, 2, 6, 4}.
    DrawContext window(target, {6, 5});
    window.fillRect({-5, -5, 20, 20}, kBlue);
    window.setPixel({0, 0}, kRed);
    EXPECT_EQ(art(), "........\n"
                     "..RBBBBB\n"
                     "..BB..BB\n"
                     "..BB..BB\n"
                     "..BBBBBB\n"
                     "..BBBBBB\n");
    // Window (2, 1) is surface (4, 2), which lies under the child.
    EXPECT_EQ(window.getPixel({2, 1}), 0u) << "hidden pixels read as nothing";
    // The bounds are in window coordinates and are limited to the 6 by 5 window, although the fill
    // asked for far more.
    EXPECT_EQ(window.takeDrawnBounds(), (Rect{0, 0, 6, 5}));
}

TEST_F(DrawContextShapesTest, WindowAndViewportOriginsMoveDrawing) {
    context->setWindowOrigin({10, 10});
    // A device point is logical minus window origin plus viewport origin: (12, 13) goes to (2, 3),
    // and with viewport (3, 0) it goes to (5, 3).
    context->setPixel({12, 13}, kRed);
    context->setViewportOrigin({3, 0});
    context->setPixel({12, 13}, kBlue);
    EXPECT_EQ(surface.pixel({2, 3}), kRedPixel);
    EXPECT_EQ(surface.pixel({5, 3}), kBluePixel);
    EXPECT_EQ(context->toLogical({5, 3}), (Point{12, 13}));
}

TEST_F(DrawContextShapesTest, MetricModesScaleToThe96DotInchWithYUpwards) {
    resize({100, 100});
    struct Case {
        MapMode mode;
        int unitsPerInch;
    };
    for (const Case& c : {Case{MapMode::LoMetric, 254}, Case{MapMode::HiMetric, 2540},
                          Case{MapMode::LoEnglish, 100}, Case{MapMode::Twips, 1440}}) {
        surface.fillRect(surface.bounds(), kWhitePixel);
        context->setMapMode(c.mode);
        // With the origin on the bottom row, logical y grows upwards from there.
        context->setViewportOrigin({0, 99});
        // One inch right and one inch up from the bottom-left corner.
        context->setPixel({c.unitsPerInch, c.unitsPerInch}, kRed);
        // One inch is 96 pixels, so (u, u) lands at x 96 and y 99 - 96 = 3.
        EXPECT_EQ(surface.pixel({96, 3}), kRedPixel) << int(c.mode);
        // Below the origin is below the surface.
        context->setPixel({0, -c.unitsPerInch}, kRed);
        EXPECT_EQ(countPixels(surface, kRedPixel), 1) << int(c.mode);
        EXPECT_EQ(context->lengthToDevice(c.unitsPerInch), 96);
    }
    context->setMapMode(MapMode::LoMetric);
    context->setViewportOrigin({0, 0});
    // 254 units are 96 pixels. -127 is half an inch below the origin, which is 48 device pixels
    // down.
    EXPECT_EQ(context->toDevice(Rect{0, 0, 254, -127}), (Rect{0, 0, 96, 48}))
        << "rectangles come out ordered";
}

TEST_F(DrawContextShapesTest, PaletteIndexColoursResolveThroughThePaletteInUse) {
    // Entry 9 of the process palette is (255, 0, 0), entry 16 + k a grey.
    context->setPixel({0, 0}, colour_word::fromPaletteIndex(9));
    context->setPixel({1, 0}, colour_word::fromPaletteIndex(16 + 15));
    EXPECT_EQ(surface.pixel({0, 0}), kRedPixel);
    EXPECT_EQ(surface.pixel({1, 0}), 0x101010u);

    auto own = std::make_shared<PaletteTable>(4);
    own->setEntry(2, kBlue);
    context->selectPalette(own);
    // The result is 4, the size of the table.
    EXPECT_EQ(context->realisePalette(), 4);
    context->setPixel({2, 0}, colour_word::fromPaletteIndex(2));
    context->setPixel({3, 0}, colour_word::fromPaletteIndex(200)); // past its end: black
    EXPECT_EQ(surface.pixel({2, 0}), kBluePixel);
    EXPECT_EQ(surface.pixel({3, 0}), kBlackPixel);

    // Pens and brushes resolve when they draw, so they follow the palette.
    context->selectPalette(nullptr);
    usePen(PenStyle::Solid, 1, colour_word::fromPaletteIndex(12));
    context->moveTo({0, 2});
    context->lineTo({3, 2});
    EXPECT_EQ(surface.pixel({1, 2}), kBluePixel) << "entry 12 is (0, 0, 255)";
}

TEST_F(DrawContextShapesTest, WidePensDrawRoundEndsAtBothPoints) {
    resize({12, 9});
    usePen(PenStyle::Solid, 3, kRed);
    context->moveTo({3, 4});
    context->lineTo({8, 4});
    // A width-3 pen puts a round end one pixel past each point, so the ink spans columns 2-9 and
    // rows 3-5. Unlike a thin line, the pen covers the end pixel.
    EXPECT_EQ(inkBounds(surface, kWhitePixel), (Rect{2, 3, 10, 6}));
    EXPECT_EQ(surface.pixel({9, 4}), kRedPixel);
}

TEST_F(DrawContextShapesTest, AContextWithoutPixelsDrawsNothingAndSaysSo) {
    DrawContext information;
    // A default context has no surface. Drawing does nothing, bitBlt reports failure, and
    // capabilities still answer, here with 96 pixels per inch.
    EXPECT_FALSE(information.hasPixels());
    information.fillRect({0, 0, 10, 10}, kRed);
    information.setPixel({1, 1}, kRed);
    EXPECT_FALSE(information.bitBlt({0, 0}, {2, 2}, *context, {0, 0}, rop::SrcCopy));
    EXPECT_EQ(information.deviceCaps(device_cap::PixelsPerInchX), 96);
}

} // namespace
} // namespace quill::test
