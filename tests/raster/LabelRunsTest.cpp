#include "raster/LabelRuns.h"

#include "raster/KDepthBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

namespace runs = quill::labelruns;

// A 70 x 3 frame whose depth rises along each row (w = x / 100 at column x),
// with rank 5 stored everywhere, and every pixel 0.
class LabelRuns : public testing::Test {
protected:
    static constexpr int kWidth = 70;
    static constexpr int kHeight = 3;

    void SetUp() override {
        depth.assign(size_t(kWidth * kHeight) + KDepthBuffer::kReadPadding, 0.0f);
        ranks.assign(depth.size(), 5);
        pixels.assign(size_t(kWidth * kHeight), 0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                depth[size_t(y * kWidth + x)] = float(x) / 100.0f;
    }

    void Draw(const std::vector<runs::Run>& list, const std::vector<runs::Owner>& owners) {
        runs::draw(list, owners, {depth.data(), ranks.data(), pixels.data(), kWidth, kHeight});
    }

    // Pixel rows are stored bottom-up.
    uint32_t Pixel(int x, int y) const { return pixels[size_t((kHeight - 1 - y) * kWidth + x)]; }
    // The columns of row y with the given pixel.
    std::vector<int> ColumnsOf(uint32_t pixel, int y) const {
        std::vector<int> columns;
        for (int x = 0; x < kWidth; ++x)
            if (Pixel(x, y) == pixel)
                columns.push_back(x);
        return columns;
    }

    std::vector<float> depth;
    std::vector<int32_t> ranks;
    std::vector<uint32_t> pixels;
};

TEST_F(LabelRuns, OnlyTheRunsPixelsThatWinAreWritten) {
    // w = 0.3 wins where the stored w is below it (x < 30) and ties at 30,
    // where its rank is not below the stored one.
    Draw({{0b1011ull << 27 | 1ull << 40, 0, 1, 0}}, {{0.3f, 5, 0xA}});
    EXPECT_EQ(ColumnsOf(0xA, 1), (std::vector<int>{27, 28, 30}));
    EXPECT_EQ(ColumnsOf(0, 0).size(), size_t(kWidth));
    EXPECT_EQ(depth[size_t(kWidth + 27)], 0.3f);
    EXPECT_EQ(depth[size_t(kWidth + 29)], 0.29f); // not in the run

    // A rank below the stored one loses the tie at column 20.
    Draw({{1ull << 20 | 1ull << 19, 0, 2, 0}}, {{0.2f, 4, 0xB}});
    EXPECT_EQ(ColumnsOf(0xB, 2), (std::vector<int>{19}));
}

TEST_F(LabelRuns, RunsAtTheFramesEdgesTouchNothingOutside) {
    // A run that starts left of the frame with pixels only inside, and runs
    // whose blocks reach past the end of the last row of depth and pixels.
    Draw({{uint64_t{0b11} << 62, -62, 2, 0},
          {uint64_t{1} << 5, kWidth - 6, 0, 0},
          {0xFFull, kWidth - 8, 2, 0}},
         {{1.0f, 9, 0xC}});
    EXPECT_EQ(ColumnsOf(0xC, 2), (std::vector<int>{0, 1, 62, 63, 64, 65, 66, 67, 68, 69}));
    EXPECT_EQ(ColumnsOf(0xC, 0), (std::vector<int>{kWidth - 1}));
    EXPECT_EQ(ColumnsOf(0xC, 1).size(), 0u);
    for (size_t i = size_t(kWidth * kHeight); i < depth.size(); ++i)
        EXPECT_EQ(depth[i], 0.0f);
}

TEST_F(LabelRuns, OverAClearBufferEveryPixelOfTheRunsIsWon) {
    std::fill(depth.begin(), depth.end(), 0.0f);
    runs::drawOverClear({{{0b101ull << 60, 0, 1, 0}, {0b11, 68, 1, 0}}}, {{{0.5f, 1, 0xD}}},
                        {depth.data(), ranks.data(), pixels.data(), kWidth, kHeight});
    EXPECT_EQ(ColumnsOf(0xD, 1), (std::vector<int>{60, 62, 68, 69}));
    EXPECT_EQ(depth[size_t(kWidth + 62)], 0.5f);
    EXPECT_EQ(depth[size_t(kWidth + 61)], 0.0f);
    EXPECT_EQ(ColumnsOf(0, 2).size(), size_t(kWidth));
}

// A depth buffer knows it is clear until a row is handed out for writing.
TEST(KDepthBuffer, IsClearUntilARowIsHandedOut) {
    KDepthBuffer buffer;
    ASSERT_TRUE(buffer.Create(4, 3));
    EXPECT_TRUE(buffer.IsClear());
    (void)buffer.RankRow(1); // ranks are not depths
    EXPECT_TRUE(buffer.IsClear());
    buffer.Set(1, 1, 0.5f);
    EXPECT_FALSE(buffer.IsClear());
    buffer.Clear();
    EXPECT_TRUE(buffer.IsClear());
    buffer.Row(2)[0] = 0.25f;
    EXPECT_FALSE(buffer.IsClear());
}

} // namespace
