/*
 * Tests KDIB, an in-memory bitmap whose colours are given as 0x00BBGGRR, so 0x0000FF is red. The
 * tests check that rows are padded to whole 4-byte words and that unsupported depths fall back to
 * 24 bits. They also check that rows are stored bottom-up, and that reads clamp while writes
 * outside the bitmap are dropped. Copying between depths is clipped to the target. Palette depths
 * pack indices into bytes, and copying a rectangle also copies the colour table.
 */
#include "base/KDIB.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// For 301 pixels, 32 bits need 1204 bytes, already whole words. 24 bits need 903 bytes, raised to
// 904. 4 bits round up to 151 bytes, then to 152, and 1 bit needs 38 bytes, raised to 40.
TEST(KDIB, StrideRoundsEachRowUpToWholeWords) {
    struct Case {
        int bits;
        int stride;
    };
    for (const Case c : {Case{32, 1204}, Case{24, 904}, Case{8, 304}, Case{4, 152}, Case{1, 40}}) {
        KDIB dib;
        ASSERT_TRUE(dib.Create(301, 200, c.bits));
        EXPECT_EQ(dib.Stride(), c.stride) << c.bits << " bits";
        EXPECT_EQ(dib.ImageSize(), c.stride * 200);
    }
}

// A depth of 12 becomes 24. A zero or negative size fails and leaves a bitmap that was valid
// before invalid.
TEST(KDIB, UnsupportedDepthBecomes24AndEmptySizeFails) {
    KDIB dib;
    ASSERT_TRUE(dib.Create(10, 10, 12));
    EXPECT_EQ(dib.BitsPerPixel(), 24);
    EXPECT_FALSE(dib.Create(0, 0, 32));
    EXPECT_FALSE(dib.IsValid());
    EXPECT_FALSE(dib.Create(-1, 5, 32));
}

// Row y=0 is the last row in memory, at offset 2 * stride for a bitmap 3 rows high. Red is stored
// as blue, green and red bytes, so the 24-bit bytes read 00 00 FF.
TEST(KDIB, PixelsAreStoredBottomUpInTheirByteOrder) {
    KDIB dib32, dib24;
    ASSERT_TRUE(dib32.Create(4, 3, 32));
    ASSERT_TRUE(dib24.Create(4, 3, 24));
    dib32.SetPixel(0, 0, 0x0000FF); // red
    dib24.SetPixel(0, 0, 0x0000FF);
    uint32_t stored;
    std::memcpy(&stored, dib32.Pixels().data() + 2 * dib32.Stride(), 4); // the last row
    EXPECT_EQ(stored, 0x00FF0000u);
    const uint8_t* row24 = dib24.Pixels().data() + 2 * dib24.Stride();
    EXPECT_EQ(row24[0], 0x00);
    EXPECT_EQ(row24[1], 0x00);
    EXPECT_EQ(row24[2], 0xFF);
    EXPECT_EQ(dib32.GetPixel(0, 0), 0x0000FFu);
    EXPECT_EQ(dib24.GetColour(0, 0), 0x0000FFu);
}

// GetPixel clamps its coordinates, so (-5, 1000) in a 10x10 bitmap reads (0, 9). Writes at x=10
// and x=-1 are dropped, so (9, 0) stays 0.
TEST(KDIB, GetPixelClampsAndSetPixelIgnoresOutsidePoints) {
    KDIB dib;
    ASSERT_TRUE(dib.Create(10, 10, 32));
    dib.SetPixel(0, 9, 0x123456);
    EXPECT_EQ(dib.GetPixel(-5, 1000), 0x123456u);
    dib.SetPixel(10, 0, 0xFFFFFF);
    dib.SetPixel(-1, 0, 0xFFFFFF);
    EXPECT_EQ(dib.GetPixel(9, 0), 0u);
    KDIB empty;
    EXPECT_EQ(empty.GetPixel(0, 0), 0u);
    empty.SetPixel(0, 0, 1); // no pixels: nothing happens
}

TEST(KDIB, CopyFrom32To24GivesBlueGreenRedBytes) {
    KDIB source, target;
    ASSERT_TRUE(source.Create(3, 2, 32));
    ASSERT_TRUE(target.Create(3, 2, 24));
    source.Fill(0x563412); // stored as 0x00123456
    target.CopyFrom(0, 0, source);
    const uint8_t* pixel = target.Row(1);
    EXPECT_EQ(pixel[0], 0x56);
    EXPECT_EQ(pixel[1], 0x34);
    EXPECT_EQ(pixel[2], 0x12);
}

// With an offset of (2, -2), source rows 2 and 3 land on target rows 0 and 1, in columns 2 and 3
// only. Every other target pixel stays 0.
TEST(KDIB, CopyDropsPixelsOutsideTheTarget) {
    KDIB source, target;
    ASSERT_TRUE(source.Create(4, 4, 32));
    ASSERT_TRUE(target.Create(4, 4, 24));
    source.Fill(0xFFFFFF);
    target.CopyFrom(2, -2, source);
    EXPECT_EQ(target.GetColour(1, 0), 0u);
    EXPECT_EQ(target.GetColour(2, 0), 0xFFFFFFu);
    EXPECT_EQ(target.GetColour(3, 1), 0xFFFFFFu);
    EXPECT_EQ(target.GetColour(3, 2), 0u);
}

// At 4 bits, two indices share a byte with the first in the high nibble, so 9 and 12 give 0x9C. At
// 1 bit, pixel 8 is the top bit of the second byte, and index 5 is stored as 0x80. Fill(3) writes
// both nibbles.
TEST(KDIB, PaletteSurfacesStoreIndicesAndLookThemUp) {
    KDIB dib4, dib1, dib8;
    ASSERT_TRUE(dib4.Create(3, 1, 4));
    ASSERT_TRUE(dib1.Create(9, 1, 1));
    ASSERT_TRUE(dib8.Create(1, 1, 8));
    dib4.SetPixel(0, 0, 9);
    dib4.SetPixel(1, 0, 12);
    EXPECT_EQ(dib4.Row(0)[0], 0x9C);
    EXPECT_EQ(dib4.GetColour(0, 0), 0x0000FFu); // entry 9: red
    dib1.SetPixel(8, 0, 5);
    EXPECT_EQ(dib1.Row(0)[1], 0x80);
    EXPECT_EQ(dib1.GetColour(8, 0), 0xFFFFFFu);
    dib8.SetPixel(0, 0, 16 + 15); // grey level 15 * 16 / 15 = 16
    EXPECT_EQ(dib8.GetColour(0, 0), 0x101010u);
    dib4.Fill(0x3);
    EXPECT_EQ(dib4.Row(0)[0], 0x33);
}

// Only sizes 2, 16 and 256 give a table, and size 3 gives an empty one. The last grey of the
// 256-entry table is scaled, so it is not pure white.
TEST(KDIB, DefaultColourTablesHaveTheirSizes) {
    EXPECT_EQ(DefaultColourTable(2).size(), 2u);
    EXPECT_EQ(DefaultColourTable(16).size(), 16u);
    EXPECT_EQ(DefaultColourTable(256).size(), 256u);
    EXPECT_TRUE(DefaultColourTable(3).empty());
    EXPECT_EQ(ColourOf(DefaultColourTable(256)[255]), 0xFEFEFEu); // 239 * 16 / 15 = 254
}

// Rect {2, 3, 5, 6} gives a 3x3 copy in which source pixel (3, 4) becomes (1, 1). Entry 200 of the
// colour table comes along with the pixels.
TEST(KDIB, CreateFromCopiesARectangleAndTheColourTable) {
    KDIB source;
    ASSERT_TRUE(source.Create(6, 6, 8));
    source.SetColourTableEntry(200, KRgbQuad{1, 2, 3, 0});
    source.SetPixel(3, 4, 200);
    KDIB copy;
    ASSERT_TRUE(copy.CreateFrom(source, quill::Rect{2, 3, 5, 6}));
    EXPECT_EQ(copy.Width(), 3);
    EXPECT_EQ(copy.Height(), 3);
    EXPECT_EQ(copy.GetPixel(1, 1), 200u);
    EXPECT_EQ(copy.GetColour(1, 1), 0x010203u);
}

} // namespace
