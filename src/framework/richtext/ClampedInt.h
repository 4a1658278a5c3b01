#pragma once

#include <algorithm>
#include <climits>

namespace quill {

// A sum or product worked in 64 bits, brought back into the int range:
// pens, heights and widths of text of any length never overflow.
constexpr int clampedInt(long long value) {
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace quill
