#include "raster/DepthOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// The order a stable sort by "greater" gives, which the radix sort must match.
std::vector<uint32_t> stableFarToNear(const std::vector<float>& depths) {
    std::vector<uint32_t> order(depths.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return depths[a] > depths[b]; });
    return order;
}

TEST(DepthOrder, MatchesAStableSortLargestFirst) {
    std::vector<float> depths{5, 9, 7, 1e10f, -3, 0.0f, -0.0f, 7, 7, -1e-20f, 1e-30f, 9};
    uint32_t seed = 7;
    for (int i = 0; i < 5000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Few distinct values, so that equal depths are common.
        depths.push_back(float(int(seed >> 20) % 300 - 100) * 0.25f);
    }
    std::vector<uint32_t> order;
    std::vector<uint64_t> scratch;
    quill::orderFarToNear(depths, order, scratch);
    EXPECT_EQ(order, stableFarToNear(depths));
    // The first three: 1e10, then the two nines in their order.
    EXPECT_EQ(order[0], 3u);
    quill::orderFarToNear({}, order, scratch);
    EXPECT_TRUE(order.empty());
}

} // namespace
