#include "raster/FloatSteps.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quill {
namespace {

bool keepsGoing(float t, float end, double limit, int count, int maxCount) {
    return count < maxCount && t < end && double(t) < limit;
}

// The first n >= 1 for which from + n * increment >= bound (all exact in
// double: the values are floats of one binade and n is small).
long long stepsToReach(double from, double increment, double bound) {
    long long n = (long long)std::ceil((bound - from) / increment);
    if (n < 1)
        n = 1;
    while (n > 1 && from + double(n - 1) * increment >= bound)
        --n;
    while (from + double(n) * increment < bound)
        ++n;
    return n;
}

} // namespace

float advanceFloatSteps(float t, float step, float end, double limit, int& count, int maxCount) {
    // The increment of the last step and the binade it was taken in (0 when
    // it does not count: irregular, or leaving its binade).
    float lastIncrement = 0.0f;
    int lastExponent = 0;
    bool lastCounts = false;
    while (keepsGoing(t, end, limit, count, maxCount)) {
        // Only positive, normal values of t and a positive step are jumped;
        // anything else goes one step at a time.
        const bool regular = t >= std::numeric_limits<float>::min() && step > 0.0f &&
                             std::isfinite(t) && std::isfinite(step);
        const float next = t + step;
        const float increment = next - t; // exact: both lie within a factor two
        int exponent = 0;
        std::frexp(t, &exponent);
        const double binadeTop = std::ldexp(1.0, exponent);
        const bool staysInBinade = regular && double(next) < binadeTop;
        // Within a binade every step after the first adds the same amount
        // (rounding to even can only shift the first); two equal steps in a
        // row there give that amount.
        if (staysInBinade && lastCounts && exponent == lastExponent && increment == lastIncrement) {
            if (increment == 0.0f) {
                // t no longer moves: every remaining step is taken here.
                count = maxCount;
                return t;
            }
            // Steps from values below this bound land in the same binade.
            const double ulp = std::ldexp(1.0, exponent - 24);
            const double regularBound = binadeTop - 2.0 * double(step) - 2.0 * ulp;
            const double bound = std::min({double(end), limit, regularBound});
            if (double(t) < bound) {
                long long n = stepsToReach(double(t), double(increment), bound);
                n = std::min<long long>(n, maxCount - count);
                count += int(n);
                t = float(double(t) + double(n) * double(increment));
                lastCounts = false;
                continue;
            }
        }
        ++count;
        t = next;
        lastCounts = staysInBinade;
        lastIncrement = increment;
        lastExponent = exponent;
    }
    return t;
}

} // namespace quill
