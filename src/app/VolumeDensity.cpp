#include "app/VolumeDensity.h"

#include <cmath>

namespace {

// Kind 1: a density falling off linearly from the centre to the radius.
constexpr double kLinearFalloff = 0.06;

} // namespace

double VolumeDensity(double x, double y, double z, double a, double b, KVector4* vector,
                     uint32_t* flag, int kind) {
    const bool inside = a < b;
    switch (kind) {
    case 1:
        return inside ? (1.0 - a / b) * kLinearFalloff : 0.0;
    case 2: {
        if (!inside)
            return 0.0;
        const double fall = 1.0 - a / b;
        return 0.2 * fall * fall * fall;
    }
    case 3:
        return (b - 0.1 < a && inside) ? 0.05 : 0.0;
    case 4:
        return std::fabs(z / a) < 1.0 ? 0.05 : 0.0;
    case 5:
        if (!inside)
            return 0.0;
        if (vector)
            *vector = {float(x), float(y), float(z), 1.0f};
        if (flag)
            *flag = 1;
        return 1.0;
    case 6:
        if (flag)
            *flag = 1;
        return 1.0;
    case 7:
        if (a < 0.7 * b)
            return 1.0;
        return inside ? 0.04 : 0.0;
    default:
        return 0.0;
    }
}

namespace quill {

double volumeDensitySource(const float position[3], double distance, double /*halfX*/,
                           double /*halfY*/, double halfZ, uint32_t* /*colour*/, KVector4* vector,
                           uint32_t* flag, double* /*densitySum*/, int type) {
    return VolumeDensity(position[0], position[1], position[2], distance, halfZ, vector, flag,
                         type);
}

double volumeDensityFalloff(double /*halfX*/, double /*halfY*/, double /*halfZ*/, int type) {
    return type == 1 ? kLinearFalloff : -1.0;
}

double volumeDensitySupport(double /*halfX*/, double /*halfY*/, double halfZ, int type) {
    return (type == 4 || type == 6) ? -1.0 : halfZ;
}

// Built twice, for the base instruction set and for AVX2 (chosen when the
// program loads): the divisions then run four to a vector. The same IEEE
// operations either way, so the same densities.
[[gnu::target_clones("avx2", "default")]] void volumeDensityBatch(const float* x, const float* y, const float* z, const double* distance,
                        int count, double /*halfX*/, double /*halfY*/, double halfZ, int type,
                        double* densities) {
    const double b = halfZ;
    switch (type) {
    case 1:
        // Computed for every sample and then chosen, so that the loop has
        // no branch and runs on vectors.
        for (int i = 0; i < count; ++i) {
            const double inside = (1.0 - distance[i] / b) * kLinearFalloff;
            densities[i] = distance[i] < b ? inside : 0.0;
        }
        return;
    case 2:
        for (int i = 0; i < count; ++i) {
            const double fall = 1.0 - distance[i] / b;
            densities[i] = distance[i] < b ? 0.2 * fall * fall * fall : 0.0;
        }
        return;
    default:
        // The kinds the scene never uses, one sample at a time.
        for (int i = 0; i < count; ++i)
            densities[i] = VolumeDensity(x[i], y[i], z[i], distance[i], b, nullptr, nullptr, type);
        return;
    }
}

} // namespace quill
