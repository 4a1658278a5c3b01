#pragma once

namespace quill {

// A colour for arithmetic: red, green and blue as floats, 1.0 = full
// intensity. Lighting may leave it above 1 (or, with unusual materials, below
// 0); conversion to a pixel clamps.
struct FloatColour {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;

    friend bool operator==(const FloatColour&, const FloatColour&) = default;
};

} // namespace quill
