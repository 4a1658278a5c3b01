#pragma once

#include "scene/KVector4.h"

#include <cmath>

namespace quill {

// Float-to-integer conversions of screen coordinates. They truncate toward
// zero (or round up) like a plain conversion, but a coordinate that is NaN or
// lies far outside any surface becomes a value far outside it instead of
// overflowing, so that no later bound check can be fooled by it.
inline constexpr int kFarOutside = 1 << 28;

[[nodiscard]] inline int truncToInt(float value) {
    if (value != value)
        return -kFarOutside;
    if (value <= -float(kFarOutside))
        return -kFarOutside;
    if (value >= float(kFarOutside))
        return kFarOutside;
    return int(value);
}

[[nodiscard]] inline int ceilToInt(float value) {
    return truncToInt(std::ceil(value));
}

[[nodiscard]] inline float lengthOf(float x, float y, float z) {
    return std::sqrt(x * x + y * y + z * z);
}

// The distance from a to b, worked out as lengthOf(b - a).
[[nodiscard]] inline float distance3(const KVector4& a, const KVector4& b) {
    return lengthOf(b.x - a.x, b.y - a.y, b.z - a.z);
}

[[nodiscard]] inline float dot3(const KVector4& a, const KVector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

[[nodiscard]] inline KVector4 minus3(const KVector4& a, const KVector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, 1.0f};
}

} // namespace quill
