// A sphere's reach must hold every pixel the kernels count as a hit, or the
// picture loses pixels; it is checked here against the kernels' own hit
// test, pixel by pixel, over many spheres and cameras, the awkward ones
// included (near the eye's plane, far off the axis, tiny, huge).
#include "raster/SphereReach.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using quill::sphere::Lens;
using quill::sphere::Rectangle;

// Deterministic numbers in [low, high).
class Numbers {
public:
    float Next(float low, float high) {
        seed_ = seed_ * 6364136223846793005ull + 1442695040888963407ull;
        return low + (high - low) * float(seed_ >> 40) / float(1ull << 24);
    }

private:
    uint64_t seed_ = 2024;
};

struct Sphere {
    KVector4 screen; // centre on the screen: x, y, depth
    KVector4 view;   // centre in view space
    float screenRadius;
    float radius;
};

Lens cameraOf(bool perspective, float eyeX, float eyeY) {
    Lens lens;
    lens.perspective = perspective;
    lens.centreX = 200.0f;
    lens.centreY = 150.0f;
    lens.invScale = 0.25f;
    lens.invDistance = perspective ? 0.02f : 0.0f;
    lens.eyeX = eyeX;
    lens.eyeY = eyeY;
    lens.eyeZ = 0.0f;
    lens.clipXMin = 0.0f;
    lens.clipXMax = 399.0f;
    lens.clipYMin = 0.0f;
    lens.clipYMax = 299.0f;
    return lens;
}

// Plane units per pixel at the sphere's depth, as the kernels map pixels.
float perPixel(const Lens& lens, float depth) {
    const float h = depth * lens.invScale;
    return lens.perspective ? lens.invDistance * h * lens.invScale : lens.invScale;
}

// A sphere around `view`, placed on the screen where its rays land, with a
// rectangle wide enough for all of them (so that the reach, not the
// rectangle, is what is tested).
Sphere sphereAt(const Lens& lens, const KVector4& view, float radius) {
    Sphere s;
    s.view = view;
    s.radius = radius;
    const float depth = view.z / lens.invScale; // the screen depth of the centre's plane
    const float unit = perPixel(lens, depth);
    // The centre's ray crossing the plane z = view.z.
    s.screen = {lens.centreX + view.x / unit, lens.centreY + view.y / unit, depth, 1.0f};
    s.screenRadius = 3.0f * radius / unit + 4.0f;
    return s;
}

quill::sphere::Geometry geometryOf(const Lens& lens, const Sphere& s) {
    quill::sphere::Geometry g;
    static_cast<Lens&>(g) = lens;
    g.centreDepth = s.screen.z;
    g.ox = lens.eyeX - s.view.x;
    g.oy = lens.eyeY - s.view.y;
    g.oz = lens.eyeZ - s.view.z;
    g.c0 = g.ox * g.ox + g.oy * g.oy + g.oz * g.oz - s.radius * s.radius;
    g.radiusSquared = s.radius * s.radius;
    g.scale = 1.0f / lens.invScale;
    g.centreViewX = s.view.x;
    g.centreViewY = s.view.y;
    g.centreViewZ = s.view.z;
    g.wBound = std::numeric_limits<float>::infinity();
    return g;
}

bool inside(const Rectangle& r, int x, int y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// Checks every pixel of the sphere's rectangle; the hit pixels' extent, or
// an empty rectangle for none.
Rectangle checkHitsWithinReach(const Lens& lens, const Sphere& s) {
    Rectangle bounds;
    Rectangle hits{0, 0, -1, -1};
    if (!quill::sphere::boundsOf(lens, s.screen.x, s.screen.y, s.screenRadius, bounds))
        return hits;
    const Rectangle reach =
        quill::sphere::reachOf(lens, s.screen, s.view, s.screenRadius, s.radius);
    const quill::sphere::Geometry g = geometryOf(lens, s);
    const bool reachEmpty = reach.left > reach.right || reach.top > reach.bottom;
    if (!reachEmpty) {
        EXPECT_TRUE(reach.left >= bounds.left && reach.right <= bounds.right &&
                    reach.top >= bounds.top && reach.bottom <= bounds.bottom);
    }
    bool first = true;
    for (int y = bounds.top; y <= bounds.bottom; ++y)
        for (int x0 = bounds.left; x0 <= bounds.right; x0 += 8) {
            quill::sphere::Hits lanes;
            const int count = std::min(8, bounds.right - x0 + 1);
            const uint32_t bits = quill::sphere::hitsOf(g, y, x0, count, lanes);
            for (int i = 0; i < count; ++i) {
                if (!(bits & (1u << i)))
                    continue;
                const int x = x0 + i;
                EXPECT_TRUE(!reachEmpty && inside(reach, x, y))
                    << "hit at " << x << "," << y << " outside the reach " << reach.left << ".."
                    << reach.right << " x " << reach.top << ".." << reach.bottom
                    << " of the sphere at " << s.view.x << "," << s.view.y << "," << s.view.z
                    << " radius " << s.radius;
                hits = first ? Rectangle{x, y, x, y}
                             : Rectangle{std::min(hits.left, x), std::min(hits.top, y),
                                         std::max(hits.right, x), std::max(hits.bottom, y)};
                first = false;
            }
        }
    return hits;
}

TEST(SphereReach, HoldsEveryPixelTheRaysHit) {
    struct Camera {
        bool perspective;
        float eyeX, eyeY;
    };
    const Camera cameras[] = {
        {false, 0.0f, 0.0f}, {false, 3.0f, -2.0f}, {true, 0.0f, 0.0f}, {true, -4.0f, 5.0f}};
    Numbers numbers;
    for (const Camera& camera : cameras) {
        const Lens lens = cameraOf(camera.perspective, camera.eyeX, camera.eyeY);
        int trimmed = 0;
        int drawn = 0;
        for (int i = 0; i < 400; ++i) {
            const float z = numbers.Next(20.0f, 120.0f);
            const float spread = camera.perspective ? z : 45.0f;
            const KVector4 view{numbers.Next(-spread, spread), numbers.Next(-spread, spread), z,
                                1.0f};
            // Radii from a tenth of a pixel up to a sphere reaching the eye.
            const float radius =
                i % 10 == 9 ? numbers.Next(0.9f, 1.1f) * z : std::exp(numbers.Next(-4.5f, 1.6f));
            const Sphere s = sphereAt(lens, view, radius);
            const Rectangle hits = checkHitsWithinReach(lens, s);
            if (hits.left > hits.right)
                continue;
            ++drawn;
            const Rectangle reach =
                quill::sphere::reachOf(lens, s.screen, s.view, s.screenRadius, s.radius);
            trimmed += reach.right - reach.left <= hits.right - hits.left + 2 &&
                       reach.bottom - reach.top <= hits.bottom - hits.top + 2;
        }
        // Spheres wholly in front and seen at no wide angle get a reach
        // about as large as their hits.
        EXPECT_GT(drawn, 150);
        EXPECT_GT(trimmed, drawn * 3 / 4);
    }
}

TEST(SphereReach, SpheresAtTheEyesPlaneOrAroundTheEyeKeepTheirRectangle) {
    const Lens lens = cameraOf(false, 0.0f, 0.0f);
    Numbers numbers;
    for (int i = 0; i < 200; ++i) {
        const float radius = numbers.Next(0.5f, 3.0f);
        // From the centre at the eye's plane to one radius and a half beyond.
        const KVector4 view{numbers.Next(-3.0f, 3.0f), numbers.Next(-3.0f, 3.0f),
                            numbers.Next(0.0f, 1.5f) * radius, 1.0f};
        Sphere s = sphereAt(lens, view, radius);
        s.screen.z = std::max(s.screen.z, 0.01f);
        checkHitsWithinReach(lens, s);
    }
}

TEST(SphereReach, BoundsFollowTheRectangleRule) {
    // 1.1 screen radii, ceiling, and one pixel around the centre, truncated,
    // limited to the viewport [0, 399] x [0, 299].
    const Lens lens = cameraOf(false, 0.0f, 0.0f);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float x, y, screenRadius;
        bool drawn;
        Rectangle bounds;
    } cases[] = {
        {40.5f, 30.2f, 3.0f, true, {35, 25, 45, 35}},    // r = ceil(3.3) + 1 = 5
        {40.5f, 30.2f, 0.0f, true, {39, 29, 41, 31}},    // r = 1
        {-2.5f, 298.0f, 3.0f, true, {0, 293, 2, 299}},   // cut to the viewport
        {-20.0f, 30.0f, 3.0f, false, {}},                // right of it below 0
        {420.0f, 30.0f, 10.0f, false, {}},               // left 408 past 399
        {200.0f, 150.0f, 1e30f, true, {0, 0, 399, 299}}, // limited, then cut
        {200.0f, 150.0f, nan, false, {}},                // no radius: nothing
        {inf, 150.0f, 3.0f, false, {}},                  // no place: nothing
    };
    for (const auto& c : cases) {
        Rectangle bounds;
        const bool drawn = quill::sphere::boundsOf(lens, c.x, c.y, c.screenRadius, bounds);
        EXPECT_EQ(drawn, c.drawn) << c.x << "," << c.y << " r " << c.screenRadius;
        if (!c.drawn || !drawn)
            continue;
        EXPECT_EQ(bounds.left, c.bounds.left);
        EXPECT_EQ(bounds.top, c.bounds.top);
        EXPECT_EQ(bounds.right, c.bounds.right);
        EXPECT_EQ(bounds.bottom, c.bounds.bottom);
    }
}

TEST(SphereReach, ABatchFindsWhatOneAtATimeFinds) {
    const Lens lens = cameraOf(true, 1.0f, -1.0f);
    Numbers numbers;
    std::vector<Sphere> spheres;
    quill::sphere::ReachBatch batch;
    // Twice, to see that a cleared batch starts again; 37 spheres, not a
    // whole number of blocks.
    for (int round = 0; round < 2; ++round) {
        spheres.clear();
        batch.Clear();
        for (int i = 0; i < 37; ++i) {
            const float z = numbers.Next(5.0f, 80.0f);
            const KVector4 view{numbers.Next(-z, z), numbers.Next(-z, z), z, 1.0f};
            spheres.push_back(sphereAt(lens, view, numbers.Next(0.1f, 4.0f)));
            if (i % 7 == 3)
                spheres.back().screen.x = -500.0f; // off the viewport
            batch.Add(spheres.back().screen, spheres.back().view, spheres.back().screenRadius,
                      spheres.back().radius);
        }
        std::vector<Rectangle> reaches;
        batch.Find(lens, reaches);
        ASSERT_EQ(reaches.size(), spheres.size());
        for (size_t i = 0; i < spheres.size(); ++i) {
            const Sphere& s = spheres[i];
            const Rectangle one =
                quill::sphere::reachOf(lens, s.screen, s.view, s.screenRadius, s.radius);
            EXPECT_EQ(reaches[i].left, one.left) << i;
            EXPECT_EQ(reaches[i].top, one.top) << i;
            EXPECT_EQ(reaches[i].right, one.right) << i;
            EXPECT_EQ(reaches[i].bottom, one.bottom) << i;
        }
    }
}

} // namespace
