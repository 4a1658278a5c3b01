/*
 * Checks that drawing a KDIB into a KDC copies its pixels onto an 8 by 4 white surface. 32-bit
 * images keep their row 0 at the top, and 4- and 8-bit images go through their colour table.
 * StretchDraw scales the image, while an empty image or an unattached context makes the draw fail.
 * Source rectangles are left, top, right, bottom, exclusive on the far sides, as the 3 by 2 image
 * drawn from {0, 0, 3, 2} shows.
 */
#include "PixelArt.h"

#include "base/KDIB.h"
#include "platform/gdi/KDC.h"
#include "platform/gdi/KDIBDraw.h"

#include <gtest/gtest.h>

namespace quill::test {
namespace {

// Colour words hold red in the low byte, so kRed and kBlue come out on the surface as kRedPixel
// and kBluePixel.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;

class KDIBDrawTest : public testing::Test {
protected:
    Surface surface{8, 4, kWhitePixel};
    KDC dc{wholeSurfaceTarget(surface)};

    [[nodiscard]] std::string art() const {
        return pixelArt(surface, kWhitePixel,
                        {{kBlackPixel, '#'}, {kRedPixel, 'R'}, {kBluePixel, 'B'}});
    }
};

TEST_F(KDIBDrawTest, ThirtyTwoBitSurfacesDrawTopRowFirst) {
    KDIB dib;
    ASSERT_TRUE(dib.Create(3, 2, 32));
    dib.Fill(0xFFFFFF);
    dib.SetPixel(0, 0, kRed);
    dib.SetPixel(2, 1, kBlue);
    ASSERT_TRUE(Draw(dib, dc, 1, 1, {0, 0, 3, 2}));
    EXPECT_EQ(surface.pixel({1, 1}), kRedPixel);
    EXPECT_EQ(surface.pixel({3, 2}), kBluePixel);
    // Part of the source rectangle lies outside the surface: only the rest draws.
    surface.fillRect(surface.bounds(), kWhitePixel);
    // The rectangle starts one pixel before the image on both axes, so source (0, 0) lands at (5,
    // 1) and source (2, 1) at (4 + 3, 0 + 2) = (7, 2). The row and column at -1 have no pixels and
    // leave the surface white.
    ASSERT_TRUE(Draw(dib, dc, 4, 0, {-1, -1, 3, 2}));
    EXPECT_EQ(art(), "........\n"
                     ".....R..\n"
                     ".......B\n"
                     "........\n")
        << "source pixel (0, 0) lands one right of and one below the destination point";
}

TEST_F(KDIBDrawTest, PaletteSurfacesDrawThroughTheirColourTable) {
    KDIB dib;
    ASSERT_TRUE(dib.Create(2, 1, 4));
    dib.SetPixel(0, 0, 9);  // (255, 0, 0) in the 16-colour table
    dib.SetPixel(1, 0, 12); // (0, 0, 255)
    ASSERT_TRUE(Draw(dib, dc, 5, 3, {0, 0, 2, 1}));
    EXPECT_EQ(surface.pixel({5, 3}), kRedPixel);
    EXPECT_EQ(surface.pixel({6, 3}), kBluePixel);

    KDIB grey;
    ASSERT_TRUE(grey.Create(1, 1, 24));
    // Equal red, green and blue bytes read the same in either byte order, so this check holds
    // whatever order the 24-bit path uses.
    grey.SetPixel(0, 0, 0x808080);
    ASSERT_TRUE(Draw(grey, dc, 0, 0, {0, 0, 1, 1}));
    EXPECT_EQ(surface.pixel({0, 0}), 0x808080u);
}

TEST_F(KDIBDrawTest, StretchDrawScalesAndNothingDrawsFromAnEmptySurface) {
    KDIB dib;
    ASSERT_TRUE(dib.Create(2, 1, 8));
    dib.SetPixel(0, 0, 9);
    dib.SetPixel(1, 0, 12);
    // Each of the two source pixels covers a 4 by 2 block of the 8 by 2 destination.
    ASSERT_TRUE(StretchDraw(dib, dc, {0, 0, 8, 2}, {0, 0, 2, 1}));
    EXPECT_EQ(art(), "RRRRBBBB\n"
                     "RRRRBBBB\n"
                     "........\n"
                     "........\n");
    KDIB empty;
    EXPECT_FALSE(Draw(empty, dc, 0, 0, {0, 0, 2, 2}));
    KDC none;
    EXPECT_FALSE(Draw(dib, none, 0, 0, {0, 0, 2, 1}));
}

} // namespace
} // namespace quill::test
