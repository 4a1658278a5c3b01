#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quill {

// Orders depths largest first, keeping the given order among equal depths
// (as a stable sort by "greater" does), in linear time: a radix sort on the
// depths' bit patterns. 0.0 and -0.0 count as equal; depths are never NaN.
// Fills `order` with the positions of the depths in that order; `scratch`
// is working room kept by the caller between calls.
void orderFarToNear(std::span<const float> depths, std::vector<uint32_t>& order,
                    std::vector<uint64_t>& scratch);

} // namespace quill
