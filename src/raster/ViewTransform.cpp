/*
 * Turns world points into records holding their view and screen positions, each with w set to 1.
 * With AVX2, whole groups of eight points go through a vector path: it transposes them into rows
 * of x, y and z, runs the same templated worldToView and viewToScreen on eight lanes, and
 * transposes the results back into records. Points left over, and all points without AVX2, take
 * the one-point path. The output span must hold at least as many records as there are input
 * points.
 */
#include "raster/ViewTransform.h"

#include "raster/SimdLanes.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace quill {
namespace {

using simd::Float8;

// The input w is ignored: both outputs get w = 1.
void transformOne(const ViewTransform& t, const KVector4& point, TransformedVertex& out) {
    const Point3<float> view = worldToView(t, point.x, point.y, point.z);
    const Point3<float> screen = viewToScreen(t, view);
    out.view = {view.x, view.y, view.z, 1.0f};
    out.screen = {screen.x, screen.y, screen.z, 1.0f};
}

// Eight points at a time: read as four pairs, turned into rows of x, y and z,
// transformed, and turned back into eight view-and-screen records.
[[gnu::target("avx2")]] void transformEight(const ViewTransform& t, const KVector4* points,
                                            TransformedVertex* out) {
    // The loads and stores below treat a point as four floats and a record as eight, so two points
    // fill one Float8 and one record is one Float8.
    static_assert(sizeof(KVector4) == 4 * sizeof(float));
    static_assert(sizeof(TransformedVertex) == sizeof(Float8));
    static_assert(std::is_trivially_copyable_v<TransformedVertex>);
    // pair(i) reads points 2i and 2i + 1, so the four calls read points 0 to 7.
    const auto pair = [points](int i) { return simd::load<Float8>(&points[2 * i].x); };
    const Float8 p01 = pair(0), p23 = pair(1), p45 = pair(2), p67 = pair(3);
    // x0..x3 y0..y3, z0..z3 w0..w3, and the same for points 4..7.
    const Float8 xy03 = __builtin_shufflevector(p01, p23, 0, 4, 8, 12, 1, 5, 9, 13);
    const Float8 zw03 = __builtin_shufflevector(p01, p23, 2, 6, 10, 14, 3, 7, 11, 15);
    const Float8 xy47 = __builtin_shufflevector(p45, p67, 0, 4, 8, 12, 1, 5, 9, 13);
    const Float8 zw47 = __builtin_shufflevector(p45, p67, 2, 6, 10, 14, 3, 7, 11, 15);
    // Taking the low four lanes of each half gives x0 to x7 in order; the w row is never built.
    const Float8 x = __builtin_shufflevector(xy03, xy47, 0, 1, 2, 3, 8, 9, 10, 11);
    const Float8 y = __builtin_shufflevector(xy03, xy47, 4, 5, 6, 7, 12, 13, 14, 15);
    const Float8 z = __builtin_shufflevector(zw03, zw47, 0, 1, 2, 3, 8, 9, 10, 11);

    const Point3<Float8> view = worldToView(t, x, y, z);
    const Point3<Float8> screen = viewToScreen(t, view);

    // Rows vx, vy, vz, 1, sx, sy, sz, 1 transposed into one record a point.
    const Float8 one = Float8{} + 1.0f;
    // Interleaves within each four-lane half: low(view.x, view.y) is vx0 vy0 vx1 vy1 vx4 vy4 vx5
    // vy5.
    const auto low = [](Float8 a, Float8 b) {
        return __builtin_shufflevector(a, b, 0, 8, 1, 9, 4, 12, 5, 13);
    };
    const auto high = [](Float8 a, Float8 b) {
        return __builtin_shufflevector(a, b, 2, 10, 3, 11, 6, 14, 7, 15);
    };
    const Float8 u0 = low(view.x, view.y), u1 = high(view.x, view.y);
    const Float8 u2 = low(view.z, one), u3 = high(view.z, one);
    const Float8 u4 = low(screen.x, screen.y), u5 = high(screen.x, screen.y);
    const Float8 u6 = low(screen.z, one), u7 = high(screen.z, one);
    // Takes matching pairs: even(u0, u2) is vx0 vy0 vz0 1 vx4 vy4 vz4 1.
    const auto even = [](Float8 a, Float8 b) {
        return __builtin_shufflevector(a, b, 0, 1, 8, 9, 4, 5, 12, 13);
    };
    const auto odd = [](Float8 a, Float8 b) {
        return __builtin_shufflevector(a, b, 2, 3, 10, 11, 6, 7, 14, 15);
    };
    // Point i in the low half and point i + 4 in the high half.
    const Float8 view04 = even(u0, u2), view15 = odd(u0, u2);
    const Float8 view26 = even(u1, u3), view37 = odd(u1, u3);
    const Float8 screen04 = even(u4, u6), screen15 = odd(u4, u6);
    const Float8 screen26 = even(u5, u7), screen37 = odd(u5, u7);
    // A record is trivially copyable: its eight floats are written whole.
    const auto store = [out](int i, Float8 view, Float8 screen) {
        // first holds the view and screen floats of point i, and second those of point i + 4.
        const Float8 first = __builtin_shufflevector(view, screen, 0, 1, 2, 3, 8, 9, 10, 11);
        const Float8 second = __builtin_shufflevector(view, screen, 4, 5, 6, 7, 12, 13, 14, 15);
        std::memcpy(static_cast<void*>(&out[i]), &first, sizeof first);
        std::memcpy(static_cast<void*>(&out[i + 4]), &second, sizeof second);
    };
    store(0, view04, screen04);
    store(1, view15, screen15);
    store(2, view26, screen26);
    store(3, view37, screen37);
}

[[gnu::target("avx2")]] size_t transformByEights(const ViewTransform& t,
                                                 std::span<const KVector4> world,
                                                 std::span<TransformedVertex> out) {
    // Only whole groups of eight are done here; the caller handles the fewer than eight that are
    // left.
    size_t done = 0;
    for (; done + 8 <= world.size(); done += 8)
        transformEight(t, world.data() + done, out.data() + done);
    return done;
}

} // namespace

void transformPoints(const ViewTransform& t, std::span<const KVector4> world,
                     std::span<TransformedVertex> out) {
    // Without AVX2, done is 0 and the loop below transforms every point.
    const size_t done = simd::HasAvx2() ? transformByEights(t, world, out) : 0;
    for (size_t i = done; i < world.size(); ++i)
        transformOne(t, world[i], out[i]);
}

} // namespace quill
