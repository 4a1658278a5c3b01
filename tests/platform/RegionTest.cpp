/*
 * Checks Region's arithmetic on half-open rectangles, where {3, 3, 6, 6} covers 3x3 pixels.
 * Cutting a hole out of a square leaves four bands that do not overlap. Add, intersect, offset and
 * subtract must count each pixel once. Traced: two 10x10 squares sharing a 5x5 corner make 175
 * pixels. Cutting that to {8, 8, 20, 20} keeps 7x7. Intersecting with {0, 0, 9, 9} leaves only
 * pixel (8, 8), which the offset moves to (18, 18).
 */
#include "platform/Region.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(RegionTest, SubtractingAHoleLeavesFourDisjointBands) {
    Region region(Rect{0, 0, 10, 10});
    region.subtract({3, 3, 6, 6});
    EXPECT_EQ(region.area(), 100 - 9);
    EXPECT_EQ(region.rects().size(), 4u);
    EXPECT_FALSE(region.contains({4, 4}));
    EXPECT_TRUE(region.contains({0, 0}));
    EXPECT_TRUE(region.contains({9, 9}));
    for (size_t i = 0; i < region.rects().size(); ++i)
        for (size_t j = i + 1; j < region.rects().size(); ++j)
            EXPECT_FALSE(region.rects()[i].overlaps(region.rects()[j]));
    EXPECT_EQ(region.bounds(), (Rect{0, 0, 10, 10}));
}

TEST(RegionTest, IntersectAndAddKeepPixelsCountedOnce) {
    Region region(Rect{0, 0, 10, 10});
    region.add({5, 5, 15, 15});
    EXPECT_EQ(region.area(), 100 + 100 - 25);
    region.intersect(Rect{8, 8, 20, 20});
    EXPECT_EQ(region.area(), 7 * 7);
    Region other(Rect{0, 0, 9, 9});
    region.intersect(other);
    EXPECT_EQ(region.area(), 1);
    region.offset({10, 10});
    EXPECT_TRUE(region.contains({18, 18}));
    region.subtract({0, 0, 100, 100});
    EXPECT_TRUE(region.isEmpty());
    EXPECT_TRUE(Region(Rect{5, 5, 5, 9}).isEmpty()) << "an empty rectangle adds nothing";
}

} // namespace
} // namespace quill
