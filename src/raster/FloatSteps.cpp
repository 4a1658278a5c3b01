#include "raster/FloatSteps.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quill {
namespace {

bool keepsGoing(float t, float end, double limit, int count, int maxCount) {
    return count < maxCount && t < end && double(t) < limit;
}

// The first n >= 1 for which from + n * increment >= bound (all exact in
// double: the values are floats of one binade and n is small).
long long stepsToReach(double from, double increment, double bound) {
    const double steps = (bound - from) / increment;
    long long n = steps < 1.0 ? 1 : (long long)steps;
    while (n > 1 && from + double(n - 1) * increment >= bound)
        --n;
    while (from + double(n) * increment < bound)
        ++n;
    return n;
}

// 2^e as a double, for the exponents of floats and their last places.
double powerOfTwo(int e) {
    return std::bit_cast<double>(uint64_t(e + 1023) << 52);
}

// The e of t = m 2^e, 0.5 <= m < 1, for a positive normal float.
int binaryExponent(float t) {
    return int(std::bit_cast<uint32_t>(t) >> 23) - 126;
}

// Runs the loop of advanceFloatSteps, handing the values of t it steps
// from to visit(first, increment, n): the n values first + i increment,
// i = 0 .. n - 1 (exact in double), in order.
template <class Visit>
float walkFloatSteps(float t, float step, float end, double limit, int& count, int maxCount,
                     Visit&& visit) {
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
        const int exponent = regular ? binaryExponent(t) : 0;
        const double binadeTop = regular ? powerOfTwo(exponent) : 0.0;
        const bool staysInBinade = regular && double(next) < binadeTop;
        // Within a binade every step after the first adds the same amount
        // (rounding to even can only shift the first); two equal steps in a
        // row there give that amount.
        if (staysInBinade && lastCounts && exponent == lastExponent && increment == lastIncrement) {
            if (increment == 0.0f) {
                // t no longer moves: every remaining step is taken here.
                visit(double(t), 0.0, maxCount - count);
                count = maxCount;
                return t;
            }
            // Steps from values below this bound land in the same binade.
            const double ulp = powerOfTwo(exponent - 24);
            const double regularBound = binadeTop - 2.0 * double(step) - 2.0 * ulp;
            const double bound = std::min({double(end), limit, regularBound});
            if (double(t) < bound) {
                long long n = stepsToReach(double(t), double(increment), bound);
                n = std::min<long long>(n, maxCount - count);
                visit(double(t), double(increment), int(n));
                count += int(n);
                t = float(double(t) + double(n) * double(increment));
                lastCounts = false;
                continue;
            }
        }
        visit(double(t), 0.0, 1);
        ++count;
        t = next;
        lastCounts = staysInBinade;
        lastIncrement = increment;
        lastExponent = exponent;
    }
    return t;
}

} // namespace

float advanceFloatSteps(float t, float step, float end, double limit, int& count, int maxCount) {
    return walkFloatSteps(t, step, end, limit, count, maxCount, [](double, double, int) {});
}

float listFloatSteps(float t, float step, float end, double limit, int& count, int maxCount,
                     double listFrom, float* values, int& listed) {
    listed = 0;
    return walkFloatSteps(t, step, end, limit, count, maxCount,
                          [&](double first, double increment, int n) {
                              // The values below listFrom come first.
                              int skip = 0;
                              if (!(first < listFrom))
                                  skip = 0;
                              else if (increment == 0.0 ||
                                       (listFrom - first) / increment >= double(n))
                                  skip = n;
                              else
                                  skip = int(std::min<long long>(
                                      stepsToReach(first, increment, listFrom), n));
                              const double from = first + double(skip) * increment;
                              const int count = n - skip;
                              float* out = values + listed;
                              listed += count;
                              if (count <= 0)
                                  return;
                              const float start = float(from);
                              if (increment == 0.0) {
                                  std::fill(out, out + count, start);
                                  return;
                              }
                              // A run stays in its binade, where floats are
                              // evenly spaced: whole last places apart, so
                              // each is a fixed count of them past the last.
                              const double ulp = powerOfTwo(binaryExponent(start) - 24);
                              const auto places = uint32_t(increment / ulp);
                              uint32_t next = std::bit_cast<uint32_t>(start);
                              for (int i = 0; i < count; ++i, next += places)
                                  out[i] = std::bit_cast<float>(next);
                          });
}

} // namespace quill
