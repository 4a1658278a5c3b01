/*
 * Shrinks a true-colour picture by area averaging in two separable passes. areaWeights builds, for
 * one axis, the source pixels each target pixel covers with their fractional weights. scaleDown
 * applies the column weights to every source row into a float buffer, then the row weights to
 * those buffered rows, and rounds the sums to bytes.
 */
#include "framework/imaging/ImageScaler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quill::imaging {

namespace {

struct Contribution {
    int source;
    float weight;
};

// For every target position, the source positions it covers and their
// weights (summing to 1), when sourceLength pixels shrink to targetLength.
std::vector<std::vector<Contribution>> areaWeights(int sourceLength, int targetLength) {
    std::vector<std::vector<Contribution>> weights(static_cast<size_t>(targetLength));
    const double scale = double(sourceLength) / targetLength;
    for (int target = 0; target < targetLength; ++target) {
        // With 5 source pixels shrinking to 2, scale is 2.5: target 0 covers [0, 2.5), so sources
        // 0 and 1 weigh 0.4 each and source 2 weighs 0.2; target 1 covers [2.5, 5), so source 2
        // weighs 0.2 and sources 3 and 4 weigh 0.4.
        const double begin = target * scale, end = (target + 1) * scale;
        const int first = int(begin), last = std::min(sourceLength - 1, int(std::ceil(end)) - 1);
        for (int source = first; source <= last; ++source) {
            const double covered = std::min(end, source + 1.0) - std::max(begin, double(source));
            if (covered > 0)
                weights[size_t(target)].push_back({source, float(covered / scale)});
        }
    }
    return weights;
}

uint8_t toByte(float value) {
    // Rounds to the nearest integer and clamps, since sums of float weights can stray slightly
    // past 0 or 255.
    return uint8_t(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

TrueColourImage scaleDown(const ImageView& trueColour, int width, int height) {
    const auto columns = areaWeights(trueColour.width, width);
    const auto rows = areaWeights(trueColour.height, height);

    // Shrink every source row to the target width first, then the columns.
    std::vector<float> narrow(size_t(width) * 3 * size_t(trueColour.height));
    for (int y = 0; y < trueColour.height; ++y) {
        const uint8_t* from = trueColour.RowFromTop(y);
        float* to = narrow.data() + size_t(y) * size_t(width) * 3;
        for (int x = 0; x < width; ++x)
            for (const Contribution& c : columns[size_t(x)])
                for (int channel = 0; channel < 3; ++channel)
                    to[3 * x + channel] += c.weight * from[3 * c.source + channel];
    }

    TrueColourImage result(width, height);
    std::vector<float> sum(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (const Contribution& c : rows[size_t(y)]) {
            const float* from = narrow.data() + size_t(c.source) * size_t(width) * 3;
            for (size_t i = 0; i < sum.size(); ++i)
                sum[i] += c.weight * from[i];
        }
        uint8_t* to = result.RowFromTop(y);
        for (size_t i = 0; i < sum.size(); ++i)
            to[i] = toByte(sum[i]);
    }
    return result;
}

} // namespace quill::imaging
