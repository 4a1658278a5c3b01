#include "raster/DepthOrder.h"

#include <array>
#include <cstring>

namespace quill {
namespace {

constexpr int kDigitBits = 11;
constexpr uint32_t kDigitCount = 1u << kDigitBits;
constexpr int kPasses = 3; // 3 x 11 bits cover the 32-bit key

// A key that sorts ascending in the order wanted: largest depth first. The
// float's bits are made to sort like the numbers (negative numbers
// reversed, positive ones above them), then turned around.
uint32_t farFirstKey(float depth) {
    if (depth == 0.0f)
        depth = 0.0f; // -0.0 sorts with 0.0
    uint32_t bits = 0;
    std::memcpy(&bits, &depth, sizeof bits);
    const uint32_t ascending = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
    return ~ascending;
}

} // namespace

void orderFarToNear(std::span<const float> depths, std::vector<uint32_t>& order,
                    std::vector<uint64_t>& scratch) {
    const size_t count = depths.size();
    // Each item is (key << 32 | position); least significant digits first,
    // and every pass keeps the order of equal digits.
    scratch.resize(2 * count);
    uint64_t* from = scratch.data();
    uint64_t* to = scratch.data() + count;
    // The counts of every pass's digits are all taken in the one pass that
    // makes the keys, rather than each in a pass of its own.
    std::array<std::array<uint32_t, kDigitCount>, kPasses> start{};
    for (size_t i = 0; i < count; ++i) {
        const uint32_t key = farFirstKey(depths[i]);
        from[i] = uint64_t(key) << 32 | uint64_t(i);
        for (int pass = 0; pass < kPasses; ++pass)
            ++start[size_t(pass)][(key >> (pass * kDigitBits)) & (kDigitCount - 1)];
    }
    for (int pass = 0; pass < kPasses; ++pass) {
        std::array<uint32_t, kDigitCount>& next = start[size_t(pass)];
        uint32_t total = 0;
        for (uint32_t& slot : next) {
            const uint32_t here = slot;
            slot = total;
            total += here;
        }
        const int shift = 32 + pass * kDigitBits;
        for (size_t i = 0; i < count; ++i)
            to[next[(from[i] >> shift) & (kDigitCount - 1)]++] = from[i];
        std::swap(from, to);
    }
    order.resize(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = uint32_t(from[i]);
}

} // namespace quill
