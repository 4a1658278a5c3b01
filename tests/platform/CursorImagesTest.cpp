/*
 * Checks that the three hand cursors come back as drawn images: pixels of width × height, a hot
 * spot inside the image, and more than 20 opaque black and 20 opaque white pixels each. The arrow,
 * a system shape, comes back with no pixels.
 */
#include "platform/CursorImages.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quill {
namespace {

TEST(CursorImagesTest, TheHandsAreDrawnAndTheSystemShapesAreNot) {
    for (CursorShape shape :
         {CursorShape::HandOpen, CursorShape::HandGrasp, CursorShape::HandPoint}) {
        const CursorImage image = drawnCursorImage(shape);
        ASSERT_EQ(image.pixels.size(), static_cast<size_t>(image.width * image.height));
        EXPECT_TRUE(Rect({0, 0, image.width, image.height}).contains(image.hotSpot));
        EXPECT_GT(std::count(image.pixels.begin(), image.pixels.end(), 0xFF000000u), 20);
        EXPECT_GT(std::count(image.pixels.begin(), image.pixels.end(), 0xFFFFFFFFu), 20);
    }
    EXPECT_TRUE(drawnCursorImage(CursorShape::Arrow).pixels.empty());
}

} // namespace
} // namespace quill
