#pragma once

#include <cmath>

namespace quill {

// The scene works in single precision, and its geometry must come out the same
// whichever way a compiler would evaluate the trigonometry: every angle and
// every sine and cosine is rounded to float at the point where it is formed.

// Whole degrees to radians, rounded to float.
inline float degreesToRadians(double degrees) {
    return static_cast<float>(degrees * 0.017453292519943295);
}

inline float floatSin(float radians) {
    return static_cast<float>(std::sin(static_cast<double>(radians)));
}

inline float floatCos(float radians) {
    return static_cast<float>(std::cos(static_cast<double>(radians)));
}

} // namespace quill
