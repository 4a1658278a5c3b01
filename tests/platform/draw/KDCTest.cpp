/*
 * Tests KDC, together with KMemDC, KPaintDC and KClientDC and the pen, brush, font and bitmap
 * objects selected into them. KDCTest draws on its own 8 x 6 white surface and reads results back
 * as pixels or as character art. The tests show that rectangle corners are inclusive and may come
 * in either order, that lines leave out their end point, that the origin and map mode transform
 * every call, and that selecting an object records which context holds it. KDCWindowTest runs on
 * the headless window system to check that paint contexts clip to the invalid part and that client
 * drawing appears once pending output is presented.
 */
#include "../HeadlessWindows.h"
#include "PixelArt.h"

#include "base/KDIB.h"
#include "platform/draw/StockObjects.h"
#include "platform/gdi/KBitmap.h"
#include "platform/gdi/KBrush.h"
#include "platform/gdi/KClientDC.h"
#include "platform/gdi/KDC.h"
#include "platform/gdi/KFont.h"
#include "platform/gdi/KMemDC.h"
#include "platform/gdi/KPaintDC.h"
#include "platform/gdi/KPen.h"

#include <gtest/gtest.h>

namespace quill::test {
namespace {

// Colours given to the context put red in the low byte; they come back on the surface as kRedPixel
// and kBluePixel.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;

// A context over a small surface of its own.
class KDCTest : public testing::Test {
protected:
    Surface surface{8, 6, kWhitePixel};
    KDC dc{wholeSurfaceTarget(surface)};

    [[nodiscard]] std::string art() const {
        return pixelArt(surface, kWhitePixel,
                        {{kBlackPixel, '#'}, {kRedPixel, 'R'}, {kBluePixel, 'B'}});
    }
};

TEST_F(KDCTest, RectanglesAreInclusiveAndOrderedFirst) {
    // FillRect(1, 1, 3, 2) covers columns 1 to 3 and rows 1 to 2, both ends included.
    dc.FillRect(1, 1, 3, 2, kRed);
    dc.FillRect(7, 5, 5, 4, kBlue); // corners given the other way round
    dc.FrameRect(0, 4, 0, 5, kRed); // one column, two rows
    EXPECT_EQ(art(), "........\n"
                     ".RRR....\n"
                     ".RRR....\n"
                     "........\n"
                     "R....BBB\n"
                     "R....BBB\n");
}

TEST_F(KDCTest, TheOriginMovesAllDrawingAndLinesLeaveOutTheirEnd) {
    dc.SetOrigin(10, 20);
    // Logical (11, 21) to (14, 21), less the origin, is surface (1, 1) to (4, 1); the end pixel is
    // not drawn, so only columns 1 to 3 turn black with the default pen.
    dc.Line(11, 21, 14, 21);
    // (17, 25) lands on surface (7, 5), the bottom-right pixel, and GetPixel reads back through
    // the same origin.
    dc.SetPixel(17, 25, kRed);
    EXPECT_EQ(dc.GetPixel(17, 25), kRed);
    EXPECT_EQ(art(), "........\n"
                     ".###....\n"
                     "........\n"
                     "........\n"
                     "........\n"
                     ".......R\n");
}

TEST_F(KDCTest, MetricModesKeepYGrowingDownwards) {
    Surface large(120, 120, kWhitePixel);
    KDC metric(wholeSurfaceTarget(large));
    EXPECT_EQ(metric.YSign(), 1);
    metric.SetMapMode(MapMode::LoMetric);
    EXPECT_EQ(metric.YSign(), -1);
    // One inch right and one inch down, in tenths of a millimetre.
    metric.SetPixel(254, 254, kRed);
    // 254 tenths of a millimetre is one inch, which lands on pixel 96 of the surface.
    EXPECT_EQ(large.pixel({96, 96}), kRedPixel);
    metric.SetMapMode(MapMode::HiMetric);
    metric.FillRect(0, 2540, 2540, 2540 + 26, kBlue); // 26 hundredths of a mm: one pixel
    // x 0 to 2540 spans the first inch, so column 50 is filled; the single filled row is 96, and
    // row 95 above it stays white.
    EXPECT_EQ(large.pixel({50, 96}), kBluePixel);
    EXPECT_EQ(large.pixel({50, 95}), kWhitePixel);
    metric.SetMapMode(MapMode::Text);
    EXPECT_EQ(metric.YSign(), 1);
}

TEST_F(KDCTest, SelectingReplacesTheWrapperOfItsKindAndRestoringPutsTheOriginalBack) {
    KPen red(kRed);
    KPen blue(kBlue, 1);
    KBrush brush(0x00FF00);
    ASSERT_TRUE(dc.Select(red));
    ASSERT_TRUE(dc.Select(brush));
    EXPECT_EQ(red.SelectedInto(), &dc);
    // Selecting a second pen replaces the first, so red is released while the brush stays
    // selected.
    ASSERT_TRUE(dc.Select(blue));
    EXPECT_EQ(red.SelectedInto(), nullptr) << "the replaced wrapper hears of it";
    EXPECT_EQ(dc.Selected(DrawObjectKind::Pen), &blue);
    EXPECT_EQ(dc.Selected(DrawObjectKind::Brush), &brush);
    dc.Line(0, 0, 3, 0);
    EXPECT_EQ(surface.pixel({0, 0}), kBluePixel);

    // RestoreObjects releases the selected objects and puts back the stock black pen and white
    // brush, so later lines draw in black.
    dc.RestoreObjects();
    EXPECT_EQ(blue.SelectedInto(), nullptr);
    EXPECT_EQ(dc.Context()->selected(DrawObjectKind::Pen), stockObject(StockObject::BlackPen));
    EXPECT_EQ(dc.Context()->selected(DrawObjectKind::Brush), stockObject(StockObject::WhiteBrush));
    dc.Line(0, 1, 3, 1);
    EXPECT_EQ(surface.pixel({0, 1}), kBlackPixel);
}

TEST_F(KDCTest, AWrapperThatGoesWhileSelectedLeavesTheOriginalInItsPlace) {
    {
        KPen red(kRed);
        dc.Select(red);
        dc.Line(0, 0, 2, 0);
    }
    // When the selected object is destroyed, the context forgets it and draws again with its
    // original pen, here black.
    EXPECT_EQ(dc.Selected(DrawObjectKind::Pen), nullptr);
    dc.Line(0, 1, 2, 1);
    EXPECT_EQ(surface.pixel({0, 0}), kRedPixel);
    EXPECT_EQ(surface.pixel({0, 1}), kBlackPixel);
}

TEST_F(KDCTest, AWrapperSelectedIntoASecondContextLeavesTheFirst) {
    Surface other(2, 2, kWhitePixel);
    KDC second(wholeSurfaceTarget(other));
    KPen red(kRed);
    dc.Select(red);
    // An object belongs to one context at a time: selecting it into the second context deselects
    // it from the first, which gets its stock pen back.
    second.Select(red);
    EXPECT_EQ(red.SelectedInto(), &second);
    EXPECT_EQ(dc.Selected(DrawObjectKind::Pen), nullptr);
    EXPECT_EQ(dc.Context()->selected(DrawObjectKind::Pen), stockObject(StockObject::BlackPen));
}

TEST_F(KDCTest, ShapesUseTheSelectedPenAndBrush) {
    KPen red(kRed);
    KBrush blue(kBlue);
    dc.Select(red);
    dc.Select(blue);
    // Rectangle(0, 0, 3, 2) is 4 x 3 pixels: a red border with one blue row inside, and (3, 1) on
    // its right edge.
    dc.Rectangle(0, 0, 3, 2);
    // The ellipse fills its middle at (5, 2) but leaves (4, 0), a corner of its box, white.
    dc.Ellipse(4, 0, 7, 5);
    const std::vector<quill::Point> triangle{{0, 5}, {3, 5}, {0, 3}};
    // (0, 4) lies on the triangle's left edge, drawn with the red pen.
    dc.Polygon(triangle);
    EXPECT_EQ(surface.pixel({0, 0}), kRedPixel);
    EXPECT_EQ(surface.pixel({1, 1}), kBluePixel) << "a 4 x 3 rectangle keeps one row inside";
    EXPECT_EQ(surface.pixel({3, 1}), kRedPixel);
    EXPECT_EQ(surface.pixel({5, 2}), kBluePixel);
    EXPECT_EQ(surface.pixel({4, 0}), kWhitePixel);
    EXPECT_EQ(surface.pixel({0, 4}), kRedPixel);
}

TEST_F(KDCTest, FocusAndInvertedRectanglesAreInclusiveToo) {
    // InvertRect turns white to black across x 0 and 1 of row 0, both ends included.
    dc.InvertRect(0, 0, 1, 0);
    // The focus rectangle's border is dotted on every other pixel; here each dot has an even x +
    // y, from (2, 2) along the top to (7, 5) at the bottom right.
    dc.FocusRect(2, 2, 7, 5);
    EXPECT_EQ(art(), "##......\n"
                     "........\n"
                     "..#.#.#.\n"
                     ".......#\n"
                     "..#.....\n"
                     "...#.#.#\n");
}

TEST_F(KDCTest, ScrollingAnAreaReportsTheUncoveredPartInTheseCoordinates) {
    dc.SetOrigin(100, 100);
    // The red row is logical row 103, which is surface row 3, the last row of the area that gets
    // scrolled.
    dc.FillRect(100, 103, 107, 103, kRed);
    quill::Rect exposed;
    // Moving the area up by 2 carries row 3 to row 1. The exposed rectangle comes back in logical
    // coordinates with exclusive right and bottom edges: rows 102 and 103, across columns 100 to
    // 107.
    ASSERT_TRUE(dc.ScrollArea(0, -2, 100, 100, 107, 103, &exposed));
    EXPECT_EQ(surface.pixel({0, 1}), kRedPixel);
    EXPECT_EQ(exposed, (quill::Rect{100, 102, 108, 104}));
}

TEST_F(KDCTest, WithoutAContextEveryCallDoesNothing) {
    // A default KDC has no context, so every call fails or returns zero instead of drawing, and it
    // also fails when used as a BitBlt source.
    KDC empty;
    KPen pen(kRed);
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(empty.Select(pen));
    empty.FillRect(0, 0, 5, 5, kRed);
    EXPECT_FALSE(empty.TextOut(0, 0, "x"));
    EXPECT_EQ(empty.TextExtent("x"), (quill::Size{0, 0}));
    EXPECT_FALSE(empty.BitBlt(0, 0, 1, 1, dc, 0, 0));
    EXPECT_FALSE(dc.BitBlt(0, 0, 1, 1, empty, 0, 0));
    EXPECT_EQ(empty.DeviceCaps(device_cap::PixelsPerInchY), 0);
}

TEST_F(KDCTest, ContextsStartWithBaselineTextOnATransparentBackground) {
    EXPECT_EQ(dc.Context()->textAlign(), text_align::Baseline);
    EXPECT_EQ(dc.Context()->backgroundMode(), BackgroundMode::Transparent);
    Surface page(30, 30, kWhitePixel);
    KDC text(wholeSurfaceTarget(page));
    KFont font(1);
    text.Select(font);
    text.SetTextColour(kRed);
    // A height of zero means no font could be realised, so the text checks are skipped.
    if (text.TextMetrics().height == 0)
        GTEST_SKIP() << "no fonts";
    // An H stands on the baseline; a g hangs below it.
    EXPECT_TRUE(text.TextOut(2, 20, "H"));
    // The ink box's bottom edge is exclusive, so the H's lowest ink is on row 19, just above the
    // baseline at y 20, while the g reaches below it.
    EXPECT_EQ(inkBounds(page, kWhitePixel).bottom, 20);
    EXPECT_TRUE(text.TextOut(14, 20, "g"));
    EXPECT_GT(inkBounds(page, kWhitePixel).bottom, 20);
    // The narrow and wide string overloads give the same extent for the same text.
    EXPECT_EQ(text.TextExtentW(u"Hg"), text.TextExtent("Hg"));
}

TEST_F(KDCTest, MemoryContextsDrawIntoBitmapsAndPixelSurfaces) {
    // The memory context is made from dc. A new compatible bitmap starts black, and FillRect(0, 0,
    // 1, 0) turns its two top-left pixels red.
    KMemDC memory(&dc);
    KBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatible(dc, 3, 2));
    ASSERT_TRUE(memory.Select(bitmap));
    memory.FillRect(0, 0, 1, 0, kRed);
    // The 3 x 2 bitmap lands at (4, 3), so its black pixel (2, 1) shows at surface (6, 4).
    ASSERT_TRUE(dc.BitBlt(4, 3, 3, 2, memory, 0, 0));
    EXPECT_EQ(surface.pixel({4, 3}), kRedPixel);
    EXPECT_EQ(surface.pixel({6, 4}), kBlackPixel) << "a new bitmap is black";

    KDIB dib;
    ASSERT_TRUE(dib.Create(4, 3, 32));
    // Selecting a DIB replaces the selected bitmap, and the memory context then draws straight
    // into the DIB's pixels.
    ASSERT_TRUE(memory.SelectDIB(dib));
    EXPECT_EQ(bitmap.SelectedInto(), nullptr) << "the surface took the bitmap's place";
    memory.SetPixel(1, 0, kBlue);
    memory.FillRect(0, 2, 3, 2, kRed);
    EXPECT_EQ(dib.GetPixel(1, 0), kBlue) << "row 0 is the top row of the surface";
    // FillRect(0, 2, 3, 2) covers the whole bottom row, so its last pixel (3, 2) is red.
    EXPECT_EQ(dib.GetPixel(3, 2), kRed);

    KDIB palette;
    ASSERT_TRUE(palette.Create(4, 3, 8));
    EXPECT_FALSE(memory.SelectDIB(palette)) << "only 32-bit surfaces take drawing";
}

// Window contexts on the headless window system.
class KDCWindowTest : public HeadlessWindows {
protected:
    WindowHandle top;
    WindowHandle child;

    void SetUp() override {
        // The top-level window is 40 x 30, and the child covers x 20 to 39 and rows 0 to 9 of it;
        // pump runs the window system's pending work before any test draws.
        top = makeTopLevel({0, 0, 40, 30});
        child = makeChild(top, {20, 0, 40, 10});
        setColour(top, kWhitePixel);
        setColour(child, kBluePixel);
        pump();
    }
};

TEST_F(KDCWindowTest, APaintContextDrawsOnlyWhereThePaintIsDue) {
    handle(top, msg::Paint, [this](const Received&) -> std::optional<intptr_t> {
        // KPaintDC reports only the invalidated part as its paint rectangle, and drawing over the
        // whole window changes only that part.
        KPaintDC dc(top);
        EXPECT_EQ(dc.PaintRect(), (Rect{0, 0, 30, 5}));
        dc.FillRect(0, 0, 39, 29, kRed);
        return 0;
    });
    // Only the strip x 0 to 29, rows 0 to 4, is invalidated, and pump delivers the paint message
    // to the handler.
    system->invalidateRect(top, Rect{0, 0, 30, 5}, false);
    pump();
    EXPECT_EQ(screen->windowPixel(*system, top, {5, 2}), kRedPixel);
    EXPECT_EQ(screen->windowPixel(*system, top, {5, 8}), kWhitePixel) << "outside the invalid part";
    // (25, 2) lies inside the child, so the parent's paint does not cover it.
    EXPECT_EQ(screen->windowPixel(*system, top, {25, 2}), kBluePixel) << "the child stays on top";
}

TEST_F(KDCWindowTest, AClientContextDrawsOutsidePaintingAndItShowsAtTheNextPresent) {
    {
        // A client context draws on the child straight away, outside any paint message.
        KClientDC dc(child);
        dc.FillRect(0, 0, 3, 3, kRed);
        EXPECT_EQ(dc.Window(), child);
    }
    // Client drawing reaches the screen only when pending output is presented.
    system->presentPending();
    EXPECT_EQ(screen->windowPixel(*system, child, {1, 1}), kRedPixel);
    // Child pixel (1, 1) is top-level pixel (21, 1), because the child starts at x 20.
    EXPECT_EQ(screen->windowPixel(*system, top, {21, 1}), kRedPixel)
        << "the child's origin applies";

    // A default KClientDC has no pixels, yet it still answers device capability queries; the test
    // expects a horizontal resolution of 1920 from the headless screen.
    KClientDC screenContext;
    EXPECT_FALSE(screenContext.Context()->hasPixels());
    EXPECT_EQ(screenContext.DeviceCaps(device_cap::HorizontalResolution), 1920);
}

} // namespace
} // namespace quill::test
