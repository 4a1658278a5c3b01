#include "raster/LabelCoverage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using quill::LabelCoverage;
using quill::LabelStamp;

// A stamp of one row of ink at the given columns.
LabelStamp rowStamp(std::initializer_list<int> columns) {
    std::vector<quill::LabelInk> ink;
    for (int column : columns)
        ink.push_back({uint16_t(column), 0});
    return LabelStamp(quill::LabelImage{100, 1, ink.data(), int(ink.size())});
}

struct ClaimedRun {
    int x;
    int y;
    uint64_t bits;
    bool operator==(const ClaimedRun&) const = default;
};

std::vector<ClaimedRun> claim(LabelCoverage& coverage, const LabelStamp& stamp, int left, int top) {
    std::vector<ClaimedRun> runs;
    coverage.Claim(stamp, left, top,
                   [&](int x, int y, uint64_t bits) { runs.push_back({x, y, bits}); });
    return runs;
}

TEST(LabelStamp, KeepsEachRowOfInkAsBits) {
    const std::vector<quill::LabelInk> ink = {{1, 2}, {3, 2}, {70, 4}, {120, 4}, {0, 25}};
    const LabelStamp stamp(quill::LabelImage{100, 20, ink.data(), int(ink.size())});
    EXPECT_EQ(stamp.firstRow, 2);
    EXPECT_EQ(stamp.endRow, 5); // the dots beyond the label surface are cut off
    EXPECT_EQ(stamp.words, 2);
    EXPECT_EQ(stamp.rows[2][0], 0b1010u);
    EXPECT_EQ(stamp.rows[4][1], uint64_t{1} << 6);
    EXPECT_EQ(stamp.rows[3][0], 0u);
}

TEST(LabelCoverage, EachPixelIsHandedOutOnce) {
    LabelCoverage coverage;
    coverage.Reset(200, 10);
    const LabelStamp stamp = rowStamp({0, 1, 2, 3});
    // Placed across a word of the coverage's rows (columns 62 to 65).
    EXPECT_EQ(claim(coverage, stamp, 62, 5), (std::vector<ClaimedRun>{{62, 5, 0b1111}}));
    EXPECT_TRUE(claim(coverage, stamp, 62, 5).empty());
    // Overlapping on each side of the word boundary: only the new pixels.
    EXPECT_EQ(claim(coverage, stamp, 60, 5), (std::vector<ClaimedRun>{{60, 5, 0b0011}}));
    EXPECT_EQ(claim(coverage, stamp, 64, 5), (std::vector<ClaimedRun>{{64, 5, 0b1100}}));
    // Another row is untouched.
    EXPECT_EQ(claim(coverage, stamp, 62, 6), (std::vector<ClaimedRun>{{62, 6, 0b1111}}));
    // Reset: all free again.
    coverage.Reset(200, 10);
    EXPECT_EQ(claim(coverage, stamp, 62, 5), (std::vector<ClaimedRun>{{62, 5, 0b1111}}));
}

TEST(LabelCoverage, NothingOutsideTheFrameIsHandedOut) {
    LabelCoverage coverage;
    coverage.Reset(70, 4);
    const LabelStamp stamp = rowStamp({0, 1, 2, 3, 63});
    EXPECT_EQ(claim(coverage, stamp, -2, 0),
              (std::vector<ClaimedRun>{{-2, 0, 0b1100 | uint64_t{1} << 63}}));
    EXPECT_EQ(claim(coverage, stamp, 67, 1), (std::vector<ClaimedRun>{{67, 1, 0b0111}}));
    EXPECT_EQ(claim(coverage, stamp, -63, 2), (std::vector<ClaimedRun>{{-63, 2, uint64_t{1} << 63}}));
    EXPECT_TRUE(claim(coverage, stamp, -64, 3).empty());
    EXPECT_TRUE(claim(coverage, stamp, 70, 3).empty());
    EXPECT_TRUE(claim(coverage, stamp, 0, -1).empty());
    EXPECT_TRUE(claim(coverage, stamp, 0, 4).empty());
    // A label wider than one word of ink, hanging over the right edge.
    const LabelStamp wide = rowStamp({0, 64, 99});
    EXPECT_EQ(claim(coverage, wide, 5, 3), (std::vector<ClaimedRun>{{5, 3, 1}, {69, 3, 1}}));
    EXPECT_TRUE(claim(coverage, wide, 5, 3).empty());
}

} // namespace
