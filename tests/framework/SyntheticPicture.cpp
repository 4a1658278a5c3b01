#include "SyntheticPicture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quill::test {

namespace {

struct Sphere {
    double x, y, radius; // in units of the picture's smaller side, from its centre
    double red, green, blue;
};

// A small chain of atoms: carbon grey, oxygen red, nitrogen blue, sulphur
// yellow and hydrogen white, overlapping in depth.
constexpr std::array<Sphere, 9> kAtoms{{
    {-0.55, 0.10, 0.16, 0.55, 0.55, 0.55},
    {-0.32, -0.12, 0.18, 1.00, 0.10, 0.10},
    {-0.08, 0.05, 0.20, 0.55, 0.55, 0.55},
    {0.15, -0.18, 0.17, 0.20, 0.30, 1.00},
    {0.36, 0.02, 0.21, 1.00, 0.85, 0.20},
    {0.58, -0.22, 0.12, 0.95, 0.95, 0.95},
    {0.05, 0.30, 0.13, 0.95, 0.95, 0.95},
    {-0.30, 0.32, 0.11, 0.20, 0.30, 1.00},
    {0.62, 0.28, 0.15, 0.55, 0.55, 0.55},
}};

// The colour 0x00BBGGRR of the nearest sphere surface at (u, v), or black.
uint32_t shade(double u, double v) {
    double nearest = -1;
    uint32_t colour = 0;
    const double light[3] = {-0.45, -0.55, 0.70}; // towards the viewer's upper left
    for (const Sphere& s : kAtoms) {
        const double dx = (u - s.x) / s.radius, dy = (v - s.y) / s.radius;
        const double inside = 1 - dx * dx - dy * dy;
        if (inside < 0)
            continue;
        const double dz = std::sqrt(inside), depth = dz * s.radius;
        if (depth <= nearest)
            continue;
        nearest = depth;
        const double diffuse = std::max(0.0, dx * light[0] + dy * light[1] + dz * light[2]);
        // Highlight around the half vector of the light and the view (0, 0, 1).
        const double hx = light[0], hy = light[1], hz = light[2] + 1;
        const double h = std::sqrt(hx * hx + hy * hy + hz * hz);
        const double shine = std::pow(std::max(0.0, (dx * hx + dy * hy + dz * hz) / h), 40) * 0.7;
        const auto channel = [&](double base) {
            return uint32_t(
                std::clamp((0.18 + 0.82 * diffuse) * base * 255 + shine * 255, 0.0, 255.0));
        };
        colour = channel(s.red) | channel(s.green) << 8 | channel(s.blue) << 16;
    }
    return colour;
}

} // namespace

KDIB shadedSpheres(int width, int height, int bitsPerPixel) {
    KDIB picture;
    if (!picture.Create(width, height, bitsPerPixel))
        return picture;
    const double unit = std::min(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(
                x, y, shade((x + 0.5 - width / 2.0) / unit, (y + 0.5 - height / 2.0) / unit));
    return picture;
}

} // namespace quill::test
