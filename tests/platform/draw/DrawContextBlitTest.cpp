/*
 * Checks DrawContext block transfers, stretches, raster operations and scrolling on an 8 by 4
 * white surface, which art() reads back row by row with untouched pixels shown as '.'. The source
 * is either the screen context itself or a MemoryContext, whose bitmap is selected into a memory
 * context as it is built. Rectangles leave out their right and bottom edges.
 */
#include "PixelArt.h"

#include "platform/draw/DrawContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace quill::test {
namespace {

// Colour words, laid out as 0x00BBGGRR.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;

// A memory context drawing into a bitmap of its own.
struct MemoryContext {
    // bitmap is declared before context, so it exists by the time the body selects it into
    // context.
    explicit MemoryContext(Size size, bool monochrome = false)
        : bitmap(BitmapObject::create(size, monochrome)) {
        context.select(bitmap);
    }
    std::shared_ptr<BitmapObject> bitmap;
    DrawContext context{ContextKind::Memory};
};

class DrawContextBlitTest : public testing::Test {
protected:
    Surface surface{8, 4, kWhitePixel};
    DrawContext screen{wholeSurfaceTarget(surface)};

    [[nodiscard]] std::string art() const {
        return pixelArt(surface, kWhitePixel,
                        {{kBlackPixel, '#'}, {kRedPixel, 'R'}, {kBluePixel, 'B'}});
    }
};

TEST_F(DrawContextBlitTest, BlockTransferCopiesTheSourceRectangle) {
    MemoryContext memory({3, 2});
    memory.context.fillRect({0, 0, 3, 2}, kRed);
    memory.context.setPixel({2, 1}, kBlue);
    ASSERT_TRUE(screen.bitBlt({1, 1}, {3, 2}, memory.context, {0, 0}, rop::SrcCopy));
    // Asking for more than the bitmap holds copies only what it holds.
    ASSERT_TRUE(screen.bitBlt({5, 0}, {4, 4}, memory.context, {1, 0}, rop::SrcCopy));
    // The first copy put the whole 3 by 2 source at columns 1-3 of rows 1-2. This one reads source
    // columns 1-2 only and lands them in columns 5-6 of rows 0-1.
    EXPECT_EQ(art(), ".....RR.\n"
                     ".RRR.RB.\n"
                     ".RRB....\n"
                     "........\n");
}

TEST_F(DrawContextBlitTest, TransfersHonourTheDestinationClip) {
    MemoryContext memory({8, 4});
    memory.context.fillRect({0, 0, 8, 4}, kBlue);
    screen.intersectClip({2, 1, 5, 3});
    screen.bitBlt({0, 0}, {8, 4}, memory.context, {0, 0}, rop::SrcCopy);
    // Only the 3 by 2 clip box takes the blue.
    EXPECT_EQ(countPixels(surface, kBluePixel), 6);
    EXPECT_EQ(inkBounds(surface, kWhitePixel), (Rect{2, 1, 5, 3}));
}

TEST_F(DrawContextBlitTest, OverlappingCopiesWithinOneSurfaceReadTheOldPixels) {
    screen.setPixel({0, 0}, kRed);
    screen.setPixel({1, 0}, kBlue);
    screen.setPixel({2, 0}, kRed);
    // Right by one and down by one, over itself.
    screen.bitBlt({1, 1}, {3, 1}, screen, {0, 0}, rop::SrcCopy);
    // Row 0 is copied onto itself one pixel to the right. Reading the old pixels gives RRBR, while
    // copying in place from the left would give RRRR.
    screen.bitBlt({1, 0}, {3, 1}, screen, {0, 0}, rop::SrcCopy);
    EXPECT_EQ(art(), "RRBR....\n"
                     ".RBR....\n"
                     "........\n"
                     "........\n");
}

TEST_F(DrawContextBlitTest, StretchingRepeatsPixelsAndNegativeExtentsMirror) {
    MemoryContext memory({2, 1});
    memory.context.setPixel({0, 0}, kRed);
    memory.context.setPixel({1, 0}, kBlue);
    // Rectangles here are left, top, right, bottom, so each source pixel becomes a 2 by 2 block.
    screen.stretchBlt({0, 0, 4, 2}, memory.context, {0, 0, 2, 1}, rop::SrcCopy);
    // Right edge first: the destination runs from x = 8 back to x = 4.
    screen.stretchBlt({8, 2, 4, 4}, memory.context, {0, 0, 2, 1}, rop::SrcCopy);
    EXPECT_EQ(art(), "RRBB....\n"
                     "RRBB....\n"
                     "....BBRR\n"
                     "....BBRR\n");
    // Shrinking samples the middle of each destination pixel's share.
    MemoryContext wide({4, 1});
    wide.context.fillRect({0, 0, 2, 1}, kRed);
    wide.context.fillRect({2, 0, 4, 1}, kBlue);
    // Destination pixel 0 covers source columns 0-1, which are red, and pixel 1 covers columns
    // 2-3, which are blue.
    screen.stretchBlt({0, 3, 2, 4}, wide.context, {0, 0, 4, 1}, rop::SrcCopy);
    EXPECT_EQ(surface.pixel({0, 3}), kRedPixel);
    EXPECT_EQ(surface.pixel({1, 3}), kBluePixel);
}

TEST_F(DrawContextBlitTest, MonochromeSourcesTakeTheDestinationsTextAndBackground) {
    MemoryContext mask({2, 1}, true);
    mask.context.setPixel({1, 0}, 0xFFFFFF);
    screen.setTextColour(kRed);
    screen.setBackgroundColour(kBlue);
    screen.bitBlt({0, 0}, {2, 1}, mask.context, {0, 0}, rop::SrcCopy);
    // The black mask pixel takes the text colour and the white one takes the background colour.
    EXPECT_EQ(art().substr(0, 9), "RB......\n");
}

TEST_F(DrawContextBlitTest, RasterOperationsCombineSourceAndDestination) {
    MemoryContext memory({1, 1});
    memory.context.setPixel({0, 0}, kRed);
    screen.fillRect({0, 0, 8, 4}, kBlue);
    screen.bitBlt({0, 0}, {1, 1}, memory.context, {0, 0}, rop::SrcPaint);
    screen.bitBlt({1, 0}, {1, 1}, memory.context, {0, 0}, rop::SrcAnd);
    screen.bitBlt({2, 0}, {1, 1}, memory.context, {0, 0}, rop::SrcInvert);
    screen.bitBlt({3, 0}, {1, 1}, memory.context, {0, 0}, rop::NotSrcCopy);
    // As surface pixels, red is 0xFF0000 and blue is 0x0000FF. OR and XOR give 0xFF00FF, AND gives
    // zero, and the inverted source gives 0x00FFFF.
    EXPECT_EQ(surface.pixel({0, 0}), 0xFF00FFu);
    EXPECT_EQ(surface.pixel({1, 0}), 0x000000u);
    EXPECT_EQ(surface.pixel({2, 0}), 0xFF00FFu);
    EXPECT_EQ(surface.pixel({3, 0}), 0x00FFFFu);
}

TEST_F(DrawContextBlitTest, ABitmapDrawsInOneMemoryContextAtATime) {
    MemoryContext first({2, 2});
    DrawContext second(ContextKind::Memory);
    // first already holds the bitmap, so a second memory context is refused.
    EXPECT_EQ(second.select(first.bitmap), nullptr);
    EXPECT_EQ(screen.select(first.bitmap), nullptr) << "window contexts take no bitmap";
    EXPECT_EQ(first.bitmap->selections(), 1);
}

TEST_F(DrawContextBlitTest, ScrollingMovesPixelsAndReportsWhatItUncovered) {
    for (int x = 0; x < 8; ++x)
        screen.setPixel({x, 3}, kRed);
    screen.setPixel({2, 2}, kBlue);
    Rect exposed;
    // Rows 2-3 move up to rows 0-1, and rows 2-3 keep their old pixels, hence the repeated art.
    ASSERT_TRUE(screen.scroll({0, -2}, Rect{0, 0, 8, 4}, Rect{0, 0, 8, 4}, &exposed));
    EXPECT_EQ(art(), "..B.....\n"
                     "RRRRRRRR\n"
                     "..B.....\n"
                     "RRRRRRRR\n");
    EXPECT_EQ(exposed, (Rect{0, 2, 8, 4})) << "the bottom two rows need painting";

    // Within a part only, to the right: the column that came free is exposed.
    surface.fillRect(surface.bounds(), kWhitePixel);
    screen.setPixel({2, 0}, kBlue);
    // Column 2 moves to column 3, and the content of column 4 leaves the part. Column 2 keeps its
    // blue and is the column reported as exposed.
    screen.scroll({1, 0}, Rect{2, 0, 5, 1}, Rect{2, 0, 5, 1}, &exposed);
    EXPECT_EQ(art().substr(0, 9), "..BB....\n") << "what scrolled away stays until repainted";
    EXPECT_EQ(exposed, (Rect{2, 0, 3, 1}));
}

TEST_F(DrawContextBlitTest, ScrollingNeverReadsHiddenPixels) {
    DrawTarget target = wholeSurfaceTarget(surface);
    target.clip.subtract(Rect{0, 0, 4, 1}); // a window above the top-left
    DrawContext window(target);
    surface.fillRect({0, 0, 8, 1}, kRedPixel);
    Rect exposed;
    // Row 1 takes only columns 4-7 from row 0, because columns 0-3 are outside the clip. The
    // exposed bounds span the freed row 0 and those unread columns.
    window.scroll({0, 1}, std::nullopt, std::nullopt, &exposed);
    EXPECT_EQ(art(), "RRRRRRRR\n"
                     "....RRRR\n"
                     "........\n"
                     "........\n")
        << "the hidden pixels are not moved down; their place is exposed";
    EXPECT_EQ(exposed, (Rect{0, 0, 8, 2}));
}

} // namespace
} // namespace quill::test
