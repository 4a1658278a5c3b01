/*
 * Checks KPalette. The process palette is a shared 256-entry table that matches
 * DefaultColourTable. A colour word built from a palette index is looked up when it is drawn, not
 * when the brush is made. Palettes of their own start black and resolve indices once selected into
 * a context, while out-of-range sizes and entries are refused with a logged error.
 */
#include "PixelArt.h"

#include "ErrorLogWatch.h"
#include "base/KColourTable.h"
#include "platform/draw/DrawTypes.h"
#include "platform/gdi/KBrush.h"
#include "platform/gdi/KDC.h"
#include "platform/gdi/KPalette.h"

#include <gtest/gtest.h>

namespace quill::test {
namespace {

TEST(KPaletteTest, TheProcessPaletteFollowsThe256ColourSurfaceTable) {
    const KPalette& process = KPalette::Process();
    ASSERT_EQ(process.Count(), 256);
    const auto table = DefaultColourTable(256);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(process.Entry(i), ColourOf(table[size_t(i)])) << i;
}

TEST(KPaletteTest, LibraryColoursReachDrawingThroughTheProcessPalette) {
    KPalette& process = KPalette::Process();
    const uint32_t saved = process.Entry(35);
    // The process palette is shared by every test, so the old entry is saved here and put back
    // before any check.
    ASSERT_TRUE(process.SetEntry(35, 0xFAFAFA));
    Surface surface(2, 1, 0);
    KDC dc(wholeSurfaceTarget(surface));
    const KBrush face(colour_word::fromPaletteIndex(35));
    // The rectangle's corners are inclusive: (0, 0, 0, 0) fills the single pixel (0, 0).
    dc.FillRect(0, 0, 0, 0, face);
    process.SetEntry(35, 0x0000FF);
    dc.FillRect(1, 0, 1, 0, face); // the same brush follows the palette
    // Restored before the checks, so later tests see the default table.
    process.SetEntry(35, saved);
    EXPECT_EQ(surface.pixel({0, 0}), 0xFAFAFAu);
    EXPECT_EQ(surface.pixel({1, 0}), kRedPixel);
}

TEST(KPaletteTest, AnOwnPaletteSelectedIntoAContextResolvesItsIndices) {
    KPalette palette;
    ASSERT_TRUE(palette.Create(3));
    EXPECT_EQ(palette.Entry(2), 0u) << "new entries are black";
    ASSERT_TRUE(palette.SetEntry(2, 0xFF0000));
    Surface surface(1, 1, 0);
    KDC dc(wholeSurfaceTarget(surface));
    // Select is expected to give back 3 for this palette of three entries.
    EXPECT_EQ(palette.Select(dc), 3);
    dc.SetPixel(0, 0, colour_word::fromPaletteIndex(2));
    EXPECT_EQ(surface.pixel({0, 0}), kBluePixel);
}

TEST(KPaletteTest, RefusedPalettesAndEntriesWriteTheirErrors) {
    KPalette palette;
    const ErrorLogWatch creating;
    EXPECT_FALSE(palette.Create(0));
    // A size of zero and one of 70000 are both refused, each logging its own line.
    EXPECT_FALSE(palette.Create(70000));
    EXPECT_EQ(creating.newLines(), 2);
    EXPECT_TRUE(creating.wrote("ERR:8208:kpalette:"));
    EXPECT_FALSE(palette.IsValid());

    ASSERT_TRUE(palette.Create(4));
    const ErrorLogWatch setting;
    EXPECT_FALSE(palette.SetEntry(4, 0));
    EXPECT_FALSE(palette.SetEntry(-1, 0));
    EXPECT_EQ(setting.newLines(), 2);
    EXPECT_TRUE(setting.wrote("ERR:8209:kpalette:"));
    // Refused entries leave the palette's size as created.
    EXPECT_EQ(palette.Count(), 4);
}

} // namespace
} // namespace quill::test
