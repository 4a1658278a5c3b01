/*
 * Tests KBitmap through creation from raw bits, refused arguments, the stock bitmap given for an
 * empty size, images registered by name, and pattern brushes made from a bitmap. The fixture draws
 * on an 8 x 4 white surface through a KDC. show blits a bitmap to the top-left corner through a
 * KMemDC that has selected it, and art turns the surface into rows of one character per pixel,
 * with '.' for white, as the expected strings show.
 */
#include "PixelArt.h"

#include "ErrorLogWatch.h"
#include "platform/draw/ImageResources.h"
#include "platform/draw/StockObjects.h"
#include "platform/gdi/KBitmap.h"
#include "platform/gdi/KDC.h"
#include "platform/gdi/KMemDC.h"
#include "platform/gdi/KPatBrush.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace quill::test {
namespace {

class KBitmapTest : public testing::Test {
protected:
    Surface surface{8, 4, kWhitePixel};
    KDC dc{wholeSurfaceTarget(surface)};

    // Copies the bitmap to the top-left of the surface.
    void show(KBitmap& bitmap) {
        // A memory context derived from dc holds the bitmap as the blit source; the assert fails
        // the test if the bitmap cannot be selected.
        KMemDC memory(&dc);
        ASSERT_TRUE(memory.Select(bitmap));
        dc.BitBlt(0, 0, bitmap.Width(), bitmap.Height(), memory, 0, 0);
    }
    [[nodiscard]] std::string art() const {
        return pixelArt(surface, kWhitePixel,
                        {{kBlackPixel, '#'}, {kRedPixel, 'R'}, {kBluePixel, 'B'}});
    }
};

TEST_F(KBitmapTest, InitialBitsAreReadInWordPaddedRows) {
    // 3 x 2 at one bit: each row one byte of bits and one byte of padding.
    const std::array<uint8_t, 4> mono{0b10100000, 0xFF, 0b01000000, 0xFF};
    KBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(3, 2, 1, 1, mono));
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 2);
    EXPECT_TRUE(static_cast<const BitmapObject*>(bitmap.Handle().get())->isMonochrome());
    dc.SetTextColour(0x0000FF); // black bits take the text colour on a colour context
    dc.SetBkColour(0xFF0000);   // white bits the background colour
    show(bitmap);
    // Row one's bits 1, 0, 1 become background, text, background, which gives BRB; row two's bits
    // 0, 1, 0 give RBR; the 0xFF padding bytes never show.
    EXPECT_EQ(art().substr(0, 18), "BRB.....\nRBR.....\n");

    // 2 x 1 at 24 bits: blue, green, red bytes, then padding to 6 + 2 bytes.
    const std::array<uint8_t, 8> colour{0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xAA, 0xAA};
    // Creating again on the same KBitmap replaces its earlier contents with the 2 x 1 colour
    // image.
    ASSERT_TRUE(bitmap.Create(2, 1, 1, 24, colour));
    show(bitmap);
    // The first pixel's bytes 00 00 FF are red and the second's FF 00 00 are blue; the third
    // column still holds B from the earlier 3-pixel blit, because only two columns are copied this
    // time.
    EXPECT_EQ(art().substr(0, 9), "RBB.....\n");
}

TEST_F(KBitmapTest, RefusedBitmapsWriteTheirErrorAndKeepNoHandle) {
    const std::array<uint8_t, 2> tooFew{0, 0};
    struct Case {
        int width, height, planes, bits;
        std::span<const uint8_t> initial;
    };
    // Each case breaks one thing a valid call needs: a negative width, two planes, 8 bits per
    // pixel, a width of 20000, or just two initial bytes where a 4 x 4 image at 24 bits has 48.
    for (const Case& c : {Case{-1, 4, 1, 32, {}}, Case{4, 4, 2, 32, {}}, Case{4, 4, 1, 8, {}},
                          Case{20000, 4, 1, 32, {}}, Case{4, 4, 1, 24, tooFew}}) {
        KBitmap bitmap;
        // The watch is made inside the loop, so newLines counts only what this case's Create
        // wrote.
        const ErrorLogWatch log;
        EXPECT_FALSE(bitmap.Create(c.width, c.height, c.planes, c.bits, c.initial));
        EXPECT_EQ(log.newLines(), 1) << c.width << " " << c.planes << " " << c.bits;
        EXPECT_TRUE(log.wrote("ERR:8196:kbitmap:"));
        // A refused Create leaves neither a handle nor a size behind.
        EXPECT_FALSE(bitmap.IsLive());
        EXPECT_EQ(bitmap.Width(), 0);
    }
    KBitmap missing;
    const ErrorLogWatch log;
    // A missing resource name fails in the same way, with one error line.
    EXPECT_FALSE(missing.LoadResource("NO_SUCH_BITMAP"));
    EXPECT_EQ(log.newLines(), 1);
    EXPECT_TRUE(log.wrote("ERR:8196:kbitmap:"));
}

TEST_F(KBitmapTest, AnEmptySizeGivesTheStockBitmapWithoutAnError) {
    KBitmap bitmap;
    const ErrorLogWatch log;
    // A zero width is not an error: the bitmap takes the shared stock bitmap, which it does not
    // own, and nothing is logged.
    EXPECT_TRUE(bitmap.CreateCompatible(dc, 0, 10));
    EXPECT_EQ(bitmap.Handle(), stockObject(StockObject::DefaultBitmap));
    EXPECT_FALSE(bitmap.IsOwned());
    EXPECT_EQ(log.newLines(), 0);
}

TEST_F(KBitmapTest, ImagesShippedWithTheProgramLoadByName) {
    const std::vector<uint32_t> pixels{kRedPixel, kBluePixel, kBluePixel, kRedPixel};
    ASSERT_TRUE(registerImageResource("TEST_CHECKER", {2, 2}, pixels));
    // A 3 x 2 size needs 6 pixels but only 4 are given, so registration fails.
    EXPECT_FALSE(registerImageResource("TEST_BAD", {3, 2}, pixels)) << "size and pixels disagree";
    KBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadResource("TEST_CHECKER"));
    EXPECT_EQ(bitmap.Width(), 2);
    show(bitmap);
    // Registered pixels are read row by row: red, blue on the first row, then blue, red.
    EXPECT_EQ(art().substr(0, 18), "RB......\nBR......\n");
}

TEST_F(KBitmapTest, PatternBrushesTileACopyOfTheBitmap) {
    const std::vector<uint32_t> pixels{kRedPixel, kBluePixel};
    ASSERT_TRUE(registerImageResource("TEST_STRIPES", {2, 1}, pixels));
    KPatBrush brush;
    {
        KBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadResource("TEST_STRIPES"));
        ASSERT_TRUE(brush.Create(bitmap));
    } // the brush keeps its own copy
    dc.FillRect(1, 0, 4, 1, brush);
    // The pattern is anchored at the surface's x 0 and not at the rectangle, so columns 1 to 4
    // take blue, red, blue, red in both of the inclusive rows.
    EXPECT_EQ(art().substr(0, 18), ".BRBR...\n.BRBR...\n");

    KBitmap empty;
    const ErrorLogWatch log;
    // Creating from a bitmap that holds no image fails with its own error code, and the brush also
    // loses the pattern it had before.
    EXPECT_FALSE(brush.Create(empty));
    EXPECT_EQ(log.newLines(), 1);
    EXPECT_TRUE(log.wrote("ERR:8197:kbitmap:"));
    EXPECT_FALSE(brush.IsLive());
}

} // namespace
} // namespace quill::test
