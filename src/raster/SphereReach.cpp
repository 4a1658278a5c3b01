// Where a sphere's rays can land. The kernels cast a ray through every pixel
// of the sphere's rectangle, which is drawn 1.1 screen radii and a pixel
// around the centre. Many of those rays miss: cutting the rectangle to the
// sphere's outline saves blocks of pixels, and lets the hit pixels of a row
// fall into fewer of them.
//
// Parallel rays (parallel projection) meet the sphere where their pixel lies
// within the radius of the centre, seen along the axis: the outline is a
// circle on the screen, R x pixels per unit around the centre's pixel.
//
// Rays from the eye (perspective) meet the plane z = h of the sphere's centre
// depth (in view space). Those meeting the sphere form a cone from the eye,
// which cuts the plane in an ellipse when the sphere lies wholly beyond the
// eye on the plane's side. The ellipse's extent along x lies between the two
// planes through the eye that contain the y direction and touch the sphere;
// seen along y they are the two tangents from the eye to the circle of the
// sphere in the x-z plane, so the extent comes from plane geometry alone (and
// the same along y).
//
// Rounding, with u = 2^-24:
// - The kernels decide a hit by the sign of b^2 - a c0 (from the eye), or of
//   R^2 - |q - c|^2 (parallel), computed in floats. Those terms stay within
//   19 u |o|^2 |d|^2 of the exact ones for the computed ray direction d (o
//   the eye's offset from the centre), so a ray they count as a hit passes
//   within sqrt(R^2 + 19 u |o|^2) of the centre. The outline here is taken
//   for R^2 + kRadiusSlack |o|^2, some ten times more. A parallel ray they
//   count as a hit passes within R (1 + 3u) + 3u (|q| + |c|) of the centre,
//   far inside kRelativeSlack.
// - The computed ray meets the plane within a few u of the pixel's exact
//   position, relative to the distances involved: kRelativeSlack.
// - The tangents here are worked out in floats. With the sphere's centre
//   kAheadSquared squared radii beyond the eye's plane, k loses few bits, and
//   an error of k acts as a change of the radius by a few u (inside the
//   slack). With |across / along| at most 5, the tangent's crossing is off
//   by less than 300 u of the eye's distance from the plane: kDepthSlack.
// Bounds that fail either condition, or are no number, fall back to the
// whole rectangle.
#include "raster/SphereReach.h"

#include "raster/SimdLanes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quill::sphere {
namespace {

using simd::Lanes4;
using simd::Lanes8;

constexpr float kRadiusSlack = 1e-5f;   // of |o|^2, added to R^2
constexpr float kDepthSlack = 5e-5f;    // of the eye's distance from the plane
constexpr float kRelativeSlack = 1e-4f; // of the crossings' distance from the centre
constexpr float kPixelSlack = 1e-3f;
constexpr float kAheadSquared = 1.25f;
constexpr float kSteepest = 0.2f; // along / (the size of its terms), at least
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The fields of one block of spheres, lane by lane.
template <class L> struct Spheres {
    typename L::Float screenX, screenY, screenZ, screenRadius;
    typename L::Float viewX, viewY, viewZ, radius;
};

template <class L> struct Reaches {
    typename L::Int left, top, right, bottom;
    typename L::Int drawn; // -1 where the bounds meet the viewport
};

constexpr int kFarOutside = 1 << 28;

// A float to int by truncation, as far outside as kFarOutside at most (no
// number counting as below).
template <class L>
[[gnu::always_inline]] inline typename L::Int truncatedLimited(typename L::Float v) {
    using F = typename L::Float;
    constexpr float far = float(kFarOutside);
    v = v == v ? v : F{} - far;
    v = v < far ? v : F{} + far;
    v = v > -far ? v : F{} - far;
    return __builtin_convertvector(v, typename L::Int);
}

// The whole number at or above v, for v within int range.
template <class L> [[gnu::always_inline]] inline typename L::Float ceilOf(typename L::Float v) {
    using F = typename L::Float;
    const F truncated = __builtin_convertvector(__builtin_convertvector(v, typename L::Int), F);
    return truncated < v ? truncated + 1.0f : truncated;
}

// 1.1 screen radii and one pixel around the centre, limited to the viewport.
template <class L>
[[gnu::always_inline]] inline Reaches<L> boundsWith(const Lens& lens, const Spheres<L>& s) {
    using F = typename L::Float;
    using I = typename L::Int;
    // Radii of 2^28 and more, and none, are limited before the ceiling.
    F scaled = 1.1f * s.screenRadius;
    scaled = scaled == scaled ? scaled : F{} - float(kFarOutside);
    scaled = scaled < float(kFarOutside) ? scaled : F{} + float(kFarOutside);
    const F r = __builtin_convertvector(truncatedLimited<L>(ceilOf<L>(scaled) + 1.0f), F);
    Reaches<L> b;
    b.left = truncatedLimited<L>(s.screenX - r);
    b.right = truncatedLimited<L>(s.screenX + r);
    b.top = truncatedLimited<L>(s.screenY - r);
    b.bottom = truncatedLimited<L>(s.screenY + r);
    b.drawn = ~((__builtin_convertvector(b.left, F) > lens.clipXMax) |
                (__builtin_convertvector(b.right, F) < lens.clipXMin) |
                (__builtin_convertvector(b.top, F) > lens.clipYMax) |
                (__builtin_convertvector(b.bottom, F) < lens.clipYMin));
    const I leftmost = I{} + int(lens.clipXMin);
    const I topmost = I{} + int(lens.clipYMin);
    const I rightmost = I{} + int(lens.clipXMax);
    const I bottommost = I{} + int(lens.clipYMax);
    b.left = b.left > leftmost ? b.left : leftmost;
    b.top = b.top > topmost ? b.top : topmost;
    b.right = b.right < rightmost ? b.right : rightmost;
    b.bottom = b.bottom < bottommost ? b.bottom : bottommost;
    return b;
}

template <class L>
[[gnu::always_inline]] inline typename L::Float magnitudeOf(typename L::Float v) {
    return v < 0.0f ? -v : v;
}

// Along one screen axis: the eye's coordinate, the centre's offset from the
// eye, the pixel centre and the rectangle's first and last pixel.
template <class L> struct Axis {
    float eye;
    typename L::Float toward;
    float pixelCentre;
    typename L::Int first, last;
};

// Shared by both axes of a block.
template <class L> struct Cone {
    typename L::Float depth;     // from the eye to the plane
    typename L::Float ahead;     // from the eye to the centre, towards the plane
    typename L::Float outline;   // the radius allowed for
    typename L::Float clearance; // ahead^2 - outline^2
    typename L::Float perPixel;  // plane units per pixel
    typename L::Float pixelsPerUnit;
};

// The whole pixels from `low` to `high` within the rectangle's [first, last]
// along one axis, into [from, to]; `valid` is cleared in lanes where either
// is no number.
template <class L>
[[gnu::always_inline]] inline void pixelsBetween(typename L::Float low, typename L::Float high,
                                                 typename L::Int first, typename L::Int last,
                                                 typename L::Int& valid, typename L::Int& from,
                                                 typename L::Int& to) {
    using F = typename L::Float;
    using I = typename L::Int;
    valid &= (low == low) & (high == high);
    // Kept to a pixel around the rectangle, where the whole number above
    // `low` is `after` less the truncated distance below `after`, and the one
    // below `high` `before` plus the truncated distance above `before`.
    const I before = first - 1;
    const I after = last + 1;
    const F beforeAt = __builtin_convertvector(before, F);
    const F afterAt = __builtin_convertvector(after, F);
    const auto clamp = [&](F v) {
        v = v < afterAt ? v : afterAt;
        return v > beforeAt ? v : beforeAt;
    };
    const I lowest = after - __builtin_convertvector(afterAt - clamp(low), I);
    const I highest = before + __builtin_convertvector(clamp(high) - beforeAt, I);
    from = lowest > first ? lowest : first;
    to = highest < last ? highest : last;
}

// The pixels [first, last] of one axis whose rays from the eye can meet the
// sphere; `valid` is cleared in lanes without a bound.
template <class L>
[[gnu::always_inline]] inline void alongAxis(const Cone<L>& c, const Axis<L>& a,
                                             typename L::Int& valid, typename L::Int& first,
                                             typename L::Int& last) {
    using F = typename L::Float;
    // The two tangents from the eye run along k v -+ R v', v = (toward,
    // ahead) the centre's offset, v' it turned by a right angle, k^2 = |v|^2
    // - R^2; each meets the plane at eye + depth x across / along.
    const F k = L::Sqrt(a.toward * a.toward + c.clearance);
    const F across1 = k * a.toward - c.outline * c.ahead;
    const F along1 = k * c.ahead + c.outline * a.toward;
    const F across2 = k * a.toward + c.outline * c.ahead;
    const F along2 = k * c.ahead - c.outline * a.toward;
    const F spread = k * magnitudeOf<L>(a.toward) + c.outline * c.ahead;
    valid &= (along1 > kSteepest * spread) & (along2 > kSteepest * spread);
    const F offset1 = (a.eye * along1 + c.depth * across1) / (along1 * c.perPixel);
    const F offset2 = (a.eye * along2 + c.depth * across2) / (along2 * c.perPixel);
    const F margin = kPixelSlack + kDepthSlack * (c.depth + std::abs(a.eye)) * c.pixelsPerUnit +
                     kRelativeSlack * (magnitudeOf<L>(offset1) + magnitudeOf<L>(offset2));
    const F low = (offset1 < offset2 ? offset1 : offset2) + (a.pixelCentre - margin);
    const F high = (offset1 < offset2 ? offset2 : offset1) + (a.pixelCentre + margin);
    pixelsBetween<L>(low, high, a.first, a.last, valid, first, last);
}

// The pixels [first, last] of one axis whose parallel rays can meet the
// sphere: the centre's coordinate along the axis (view space) -+ the radius.
template <class L>
[[gnu::always_inline]] inline void acrossDisk(typename L::Float centre,
                                              typename L::Float radius,
                                              typename L::Float pixelsPerUnit, float pixelCentre,
                                              typename L::Int rectangleFirst,
                                              typename L::Int rectangleLast,
                                              typename L::Int& valid, typename L::Int& first,
                                              typename L::Int& last) {
    using F = typename L::Float;
    const F offset = centre * pixelsPerUnit;
    const F half = radius * magnitudeOf<L>(pixelsPerUnit);
    const F margin =
        kPixelSlack + kRelativeSlack * (magnitudeOf<L>(offset) + half + std::abs(pixelCentre));
    const F low = (offset - half) + (pixelCentre - margin);
    const F high = (offset + half) + (pixelCentre + margin);
    pixelsBetween<L>(low, high, rectangleFirst, rectangleLast, valid, first, last);
}

// The reach where it is `valid`, the bounds elsewhere; drawn where the
// bounds meet the viewport and the reach holds a pixel.
template <class L>
[[gnu::always_inline]] inline Reaches<L> reachWithin(Reaches<L> r, typename L::Int valid,
                                                     const Reaches<L>& bounds) {
    r.left = valid ? r.left : bounds.left;
    r.right = valid ? r.right : bounds.right;
    r.top = valid ? r.top : bounds.top;
    r.bottom = valid ? r.bottom : bounds.bottom;
    r.drawn = bounds.drawn & (r.left <= r.right) & (r.top <= r.bottom);
    return r;
}

// The reach of parallel rays: the centre's pixel -+ the radius on each axis.
template <class L>
[[gnu::always_inline]] inline Reaches<L> parallelReachesOf(const Lens& lens, const Spheres<L>& s,
                                                           const Reaches<L>& bounds) {
    using F = typename L::Float;
    using I = typename L::Int;
    const F pixelsPerUnit = F{} + 1.0f / lens.invScale;
    I valid = (s.radius >= 0.0f) & (s.radius < kInfinity) &
              (magnitudeOf<L>(pixelsPerUnit) < kInfinity);
    Reaches<L> r;
    acrossDisk<L>(s.viewX, s.radius, pixelsPerUnit, lens.centreX, bounds.left, bounds.right,
                  valid, r.left, r.right);
    acrossDisk<L>(s.viewY, s.radius, pixelsPerUnit, lens.centreY, bounds.top, bounds.bottom,
                  valid, r.top, r.bottom);
    return reachWithin<L>(r, valid, bounds);
}

template <class L>
[[gnu::always_inline]] inline Reaches<L> reachesOf(const Lens& lens, const Spheres<L>& s) {
    using F = typename L::Float;
    using I = typename L::Int;
    const Reaches<L> bounds = boundsWith<L>(lens, s);
    if (!lens.perspective)
        return parallelReachesOf<L>(lens, s, bounds);
    // As the kernels map pixels to the plane z = h: (p - centre) x perPixel.
    const F h = s.screenZ * lens.invScale;
    const F perPixel = lens.invDistance * h * lens.invScale;
    // The eye's offset from the centre, as the kernels take it.
    const F ox = lens.eyeX - s.viewX;
    const F oy = lens.eyeY - s.viewY;
    const F oz = lens.eyeZ - s.viewZ;
    const F towardsPlane = h - lens.eyeZ;
    Cone<L> c;
    c.depth = magnitudeOf<L>(towardsPlane);
    c.ahead = towardsPlane > 0.0f ? -oz : oz;
    const F radiusSquared = s.radius * s.radius + kRadiusSlack * (ox * ox + oy * oy + oz * oz);
    c.outline = L::Sqrt(radiusSquared);
    c.clearance = c.ahead * c.ahead - radiusSquared;
    c.perPixel = perPixel;
    c.pixelsPerUnit = 1.0f / magnitudeOf<L>(perPixel);
    // Only a sphere wholly beyond the eye, on the plane's side, cuts the
    // plane in an ellipse.
    I valid = (c.depth > 0.0f) & (c.ahead > 0.0f) &
              (c.ahead * c.ahead > kAheadSquared * radiusSquared) & (radiusSquared < kInfinity) &
              (c.pixelsPerUnit < kInfinity) & (magnitudeOf<L>(perPixel) < kInfinity);
    Reaches<L> r;
    alongAxis<L>(c, {lens.eyeX, -ox, lens.centreX, bounds.left, bounds.right}, valid, r.left,
                 r.right);
    alongAxis<L>(c, {lens.eyeY, -oy, lens.centreY, bounds.top, bounds.bottom}, valid, r.top,
                 r.bottom);
    return reachWithin<L>(r, valid, bounds);
}

// Fields laid out one after the other, each with room for whole blocks.
struct Fields {
    const float *screenX, *screenY, *screenZ, *screenRadius;
    const float *viewX, *viewY, *viewZ, *radius;
};

// Reaches that are empty when nothing is drawn.
template <class L> Rectangle rectangleOf(const Reaches<L>& r, int lane) {
    if (!r.drawn[lane])
        return {0, 0, -1, -1};
    return {r.left[lane], r.top[lane], r.right[lane], r.bottom[lane]};
}

template <class L>
[[gnu::always_inline]] inline void findWith(const Lens& lens, const Fields& f, size_t count,
                                            Rectangle* out) {
    using F = typename L::Float;
    for (size_t i = 0; i < count; i += L::kCount) {
        const Spheres<L> s{simd::load<F>(f.screenX + i), simd::load<F>(f.screenY + i),
                           simd::load<F>(f.screenZ + i), simd::load<F>(f.screenRadius + i),
                           simd::load<F>(f.viewX + i),   simd::load<F>(f.viewY + i),
                           simd::load<F>(f.viewZ + i),   simd::load<F>(f.radius + i)};
        const Reaches<L> r = reachesOf<L>(lens, s);
        for (size_t lane = 0; lane < size_t(L::kCount) && i + lane < count; ++lane)
            out[i + lane] = rectangleOf<L>(r, int(lane));
    }
}

[[gnu::target("avx2")]] void findAvx2(const Lens& lens, const Fields& f, size_t count,
                                      Rectangle* out) {
    findWith<Lanes8>(lens, f, count, out);
}

void find(const Lens& lens, const Fields& f, size_t count, Rectangle* out) {
    if (simd::HasAvx2())
        findAvx2(lens, f, count, out);
    else
        findWith<Lanes4>(lens, f, count, out);
}

// One sphere in every lane.
Spheres<Lanes4> oneSphere(const KVector4& screen, const KVector4& view, float screenRadius,
                          float radius) {
    using F = Lanes4::Float;
    return {F{} + screen.x, F{} + screen.y, F{} + screen.z, F{} + screenRadius,
            F{} + view.x,   F{} + view.y,   F{} + view.z,   F{} + radius};
}

} // namespace

bool boundsOf(const Lens& lens, float centreX, float centreY, float screenRadius,
              Rectangle& bounds) {
    const Reaches<Lanes4> b =
        boundsWith<Lanes4>(lens, oneSphere({centreX, centreY, 0, 1}, {}, screenRadius, 0.0f));
    bounds = {b.left[0], b.top[0], b.right[0], b.bottom[0]};
    return b.drawn[0] != 0;
}

void ReachBatch::Add(const KVector4& centreScreen, const KVector4& centreView, float screenRadius,
                     float radius) {
    // Room for the sphere and a whole block of lanes after it, kept so that
    // blocks can be read whole.
    if (count_ + 8 >= screenX_.size()) {
        const size_t size = std::max<size_t>(64, 2 * screenX_.size());
        for (auto* field :
             {&screenX_, &screenY_, &screenZ_, &screenRadius_, &viewX_, &viewY_, &viewZ_, &radius_})
            field->resize(size, 0.0f);
    }
    screenX_[count_] = centreScreen.x;
    screenY_[count_] = centreScreen.y;
    screenZ_[count_] = centreScreen.z;
    screenRadius_[count_] = screenRadius;
    viewX_[count_] = centreView.x;
    viewY_[count_] = centreView.y;
    viewZ_[count_] = centreView.z;
    radius_[count_] = radius;
    ++count_;
}

void ReachBatch::Find(const Lens& lens, std::vector<Rectangle>& reaches) {
    reaches.resize(count_);
    if (count_ == 0)
        return;
    find(lens,
         {screenX_.data(), screenY_.data(), screenZ_.data(), screenRadius_.data(), viewX_.data(),
          viewY_.data(), viewZ_.data(), radius_.data()},
         count_, reaches.data());
}

Rectangle reachOf(const Lens& lens, const KVector4& centreScreen, const KVector4& centreView,
                  float screenRadius, float radius) {
    const Reaches<Lanes4> r =
        reachesOf<Lanes4>(lens, oneSphere(centreScreen, centreView, screenRadius, radius));
    return rectangleOf<Lanes4>(r, 0);
}

} // namespace quill::sphere
