/*
 * Checks the icon size chosen for a picture: each side at most 256, with the proportions kept.
 */
#include "framework/imaging/IcoWriter.h"

#include <gtest/gtest.h>

namespace {

TEST(IcoWriter, LargePicturesShrinkToFitTheLargestIconKeepingTheirProportions) {
    struct Case {
        int width, height, iconWidth, iconHeight;
    };
    // 301 x 200 scales by 256/301 to 170.1, so 170. 257 x 10 gives 9.96 but expects 10, so sides
    // round to the nearest pixel. 100000 x 3 gives 0.008 but expects 1.
    for (const Case c : {Case{256, 256, 256, 256}, Case{1, 1, 1, 1}, Case{4000, 3000, 256, 192},
                         Case{301, 200, 256, 170}, Case{200, 301, 170, 256}, Case{257, 10, 256, 10},
                         Case{100000, 3, 256, 1}}) {
        const quill::imaging::IconSize size = quill::imaging::iconSizeFor(c.width, c.height);
        EXPECT_EQ(size.width, c.iconWidth) << c.width << " x " << c.height;
        EXPECT_EQ(size.height, c.iconHeight) << c.width << " x " << c.height;
    }
}

} // namespace
