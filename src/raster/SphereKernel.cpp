#include "raster/SphereKernel.h"

#include "raster/SimdLanes.h"

#include <cstring>
#include <limits>

namespace quill::sphere {
namespace {

using simd::Lanes4;
using simd::Lanes8;

// The rays through lanes x0.. of row y, up to the discriminant of their
// meeting with the sphere: cheap enough to tell the lanes that miss before the
// square root and divisions of the hit point.
template <class L> struct LaneRays {
    // Rays from the eye: their direction d, a = |d|^2 and b = O . d.
    typename L::Float dx, dy, dz, a, b;
    // Parallel rays: where they cross the plane of the centre's depth.
    typename L::Float qx, qy;
    typename L::Float discriminant;
    typename L::Int hit; // -1 where the ray meets the sphere
};

// The hit of the rays.
template <class L> struct LaneHits {
    typename L::Float w, hx, hy, hz;
    typename L::Int hit; // -1 where the ray meets the sphere
};

template <class L>
[[gnu::always_inline]] inline LaneRays<L> aimRays(const Geometry& g, int y, int x0) {
    using F = typename L::Float;
    const F x = F{} + float(x0) + L::Iota();
    LaneRays<L> r{};
    if (!g.perspective) {
        // Along the axis through the pixel: it meets the sphere where the
        // pixel lies within the radius of the centre.
        r.qx = (x - g.centreX) * g.invScale;
        r.qy = F{} + (float(y) - g.centreY) * g.invScale;
        const F across = r.qx - g.centreViewX;
        const F down = r.qy - g.centreViewY;
        r.discriminant = g.radiusSquared - (across * across + down * down);
        r.hit = r.discriminant >= 0.0f;
        return r;
    }
    const float e = g.invScale * g.centreDepth;
    const float f = g.invDistance * e;
    const F qx = f * ((x - g.centreX) * g.invScale);
    const F qy = F{} + (f * g.invScale) * (float(y) - g.centreY);
    const F qz = F{} + e;
    r.dx = qx - g.eyeX;
    r.dy = qy - g.eyeY;
    r.dz = qz - g.eyeZ;
    r.a = r.dx * r.dx + r.dy * r.dy + r.dz * r.dz;
    r.b = g.ox * r.dx + g.oy * r.dy + g.oz * r.dz;
    r.discriminant = r.b * r.b - r.a * g.c0;
    r.hit = (r.a != 0.0f) & (r.discriminant >= 0.0f);
    return r;
}

template <class L>
[[gnu::always_inline]] inline LaneHits<L> hitRays(const Geometry& g, const LaneRays<L>& r) {
    using F = typename L::Float;
    LaneHits<L> out;
    out.hit = r.hit;
    if (!g.perspective) {
        out.hx = r.qx;
        out.hy = r.qy;
        out.hz = g.centreViewZ - L::Sqrt(r.discriminant);
    } else {
        const F t = (-r.b - L::Sqrt(r.discriminant)) / r.a;
        out.hx = g.eyeX + t * r.dx;
        out.hy = g.eyeY + t * r.dy;
        out.hz = g.eyeZ + t * r.dz;
    }
    out.w = 1.0f / (g.scale * out.hz);
    return out;
}

template <class L>
[[gnu::always_inline]] inline LaneHits<L> castRays(const Geometry& g, int y, int x0) {
    return hitRays<L>(g, aimRays<L>(g, y, x0));
}

// EncodePixel of a lane colour: trunc(channel x 255), 0 below 0 (and for
// NaN), 255 from 255 on.
template <class L>
[[gnu::always_inline]] inline typename L::Int encodeChannel(typename L::Float value) {
    using F = typename L::Float;
    using I = typename L::Int;
    const F scaled = value * 255.0f;
    const I positive = scaled >= 0.0f;
    const F limited = scaled >= 255.0f ? F{} + 255.0f : scaled;
    const I whole = __builtin_convertvector(positive ? limited : F{}, I);
    return whole;
}

// The lit colour of each lane, as LightColour gives it for the common
// materials (before encoding).
template <class L> struct LaneColour { typename L::Float red, green, blue; };

template <class L>
[[gnu::always_inline]] inline LaneColour<L> litColour(const Geometry& g, const Shading& s,
                                                      const LaneHits<L>& h) {
    using F = typename L::Float;
    if (s.unlit)
        return {F{} + s.base.red, F{} + s.base.green, F{} + s.base.blue};
    const F nx = h.hx - g.centreViewX;
    const F ny = h.hy - g.centreViewY;
    const F nz = h.hz - g.centreViewZ;
    F lengths = s.lightLength * L::Sqrt(nx * nx + ny * ny + nz * nz);
    lengths = lengths == 0.0f ? F{} + 0.00001f : lengths;
    const F cosine = (s.lightX * nx + s.lightY * ny + s.lightZ * nz) / lengths;
    const F factor = cosine <= 0.0f ? F{} + s.ambient : s.ambient + cosine * s.diffuse;
    return {s.base.red * factor, s.base.green * factor, s.base.blue * factor};
}

// The pixels of a block, of which only the lanes `drawn` are stored.
template <class L>
[[gnu::always_inline]] inline typename L::Int shade(const Geometry& g, const Shading& s,
                                                    const LaneHits<L>& h, typename L::Int drawn) {
    using F = typename L::Float;
    using I = typename L::Int;
    if (s.unlit)
        return I{} + int32_t(s.unlitPixel);
    const LaneColour<L> c = litColour<L>(g, s, h);
    if (s.channelsInRange) {
        // Lanes that are not drawn may hold anything, even no number:
        // they are made 0 first.
        const auto truncated = [drawn](F value) {
            return __builtin_convertvector(F(I(value * 255.0f) & drawn), I);
        };
        return truncated(c.red) << 16 | truncated(c.green) << 8 | truncated(c.blue);
    }
    return encodeChannel<L>(c.red) << 16 | encodeChannel<L>(c.green) << 8 |
           encodeChannel<L>(c.blue);
}

// BlendColour(colour, DecodePixel(old), k) lane by lane, then EncodePixel.
template <class L>
[[gnu::always_inline]] inline typename L::Int blendOver(LaneColour<L> c, typename L::Int old,
                                                        float k) {
    using F = typename L::Float;
    using I = typename L::Int;
    if (!(k < 0.00001f)) {
        const F red = __builtin_convertvector((old >> 16) & 0xFF, F) / 255.0f;
        const F green = __builtin_convertvector((old >> 8) & 0xFF, F) / 255.0f;
        const F blue = __builtin_convertvector(old & 0xFF, F) / 255.0f;
        if (k == 1.0f) {
            c = {red, green, blue};
        } else {
            const float keep = 1.0f - k;
            c = {k * red + keep * c.red, k * green + keep * c.green, k * blue + keep * c.blue};
        }
    }
    return I(encodeChannel<L>(c.red) << 16 | encodeChannel<L>(c.green) << 8 |
             encodeChannel<L>(c.blue));
}

// Lanes of a block that lie within the row.
template <class L> [[gnu::always_inline]] inline typename L::Int inRow(int x0, int last) {
    using F = typename L::Float;
    return (F{} + float(x0) + L::Iota()) <= float(last);
}

// Lanes of the row whose stored w is not above the bound: elsewhere nothing
// of the sphere can show.
template <class L>
[[gnu::always_inline]] inline typename L::Int open(const Geometry& g, typename L::Float stored,
                                                   int x0, int last) {
    return ~(stored > g.wBound) & inRow<L>(x0, last);
}

// Rows are processed in blocks of lanes; the last block of a row may reach
// past its end into the rest of the surface row (or the padding the depth
// buffer has), but only lanes inside the row are ever changed.
template <class L>
[[gnu::always_inline]] inline bool frontToBackRow(const Geometry& g, const Shading& s,
                                                  const FrameTarget& t, int y, int left, int right,
                                                  int32_t rank) {
    using F = typename L::Float;
    using I = typename L::Int;
    float* depthRow = t.DepthRow(y);
    int32_t* rankRow = t.RankRow(y);
    uint32_t* pixelRow = t.PixelRow(y);
    bool wrote = false;
    for (int x0 = left; x0 <= right; x0 += L::kCount) {
        float* depth = depthRow + x0;
        const F stored = simd::load<F>(depth);
        const I unhidden = open<L>(g, stored, x0, right);
        if (!L::Bits(unhidden))
            continue;
        // Lanes the ray misses, or where the sphere is hidden, need no hit.
        const LaneRays<L> rays = aimRays<L>(g, y, x0);
        const I aimed = rays.hit & unhidden;
        if (!L::Bits(aimed))
            continue;
        const LaneHits<L> h = hitRays<L>(g, rays);
        I wins = aimed & (h.w > stored);
        // Ranks decide only ties, which are rare: the rank row is read only
        // for them (the rows are too large to stay in cache), and written
        // lane by lane.
        const I level = aimed & (h.w == stored);
        if (L::Bits(level))
            wins |= level & (rank >= simd::load<I>(rankRow + x0));
        if (!L::Bits(wins))
            continue;
        wrote = true;
        L::StoreMasked(pixelRow + x0, wins, shade<L>(g, s, h, wins));
        // The depth row has room after its end: whole blocks may be stored.
        simd::store(depth, wins ? h.w : stored);
        L::StoreMasked(reinterpret_cast<uint32_t*>(rankRow + x0), wins, I{} + rank);
    }
    return wrote;
}

template <class L>
[[gnu::always_inline]] inline std::pair<int, int>
frontToBackWith(const Geometry& g, const Shading& s, const Rectangle& r, const FrameTarget& t,
                int32_t rank) {
    int first = r.bottom + 1;
    int last = r.top - 1;
    for (int y = r.top; y <= r.bottom; ++y) {
        if (frontToBackRow<L>(g, s, t, y, r.left, r.right, rank)) {
            first = first > y ? y : first;
            last = y;
        }
    }
    return {first, last};
}

template <class L>
[[gnu::always_inline]] inline void immediateWith(const Geometry& g, const Shading& s,
                                                 const Rectangle& r, const FrameTarget& t) {
    using F = typename L::Float;
    for (int y = r.top; y <= r.bottom; ++y) {
        float* depthRow = t.DepthRow(y);
        uint32_t* pixelRow = t.PixelRow(y);
        for (int x0 = r.left; x0 <= r.right; x0 += L::kCount) {
            float* depth = depthRow + x0;
            const LaneRays<L> rays = aimRays<L>(g, y, x0);
            const auto aimed = rays.hit & inRow<L>(x0, r.right);
            if (!L::Bits(aimed))
                continue;
            const LaneHits<L> h = hitRays<L>(g, rays);
            const F stored = simd::load<F>(depth);
            const auto passes = aimed & (stored <= h.w);
            if (!L::Bits(passes))
                continue;
            L::StoreMasked(pixelRow + x0, passes, shade<L>(g, s, h, passes));
            simd::store(depth, passes ? h.w : stored);
        }
    }
}

template <class L>
[[gnu::always_inline]] inline void
immediateTranslucentWith(const Geometry& g, const Shading& s, const Rectangle& r,
                         const FrameTarget& t, float keepBackground) {
    using F = typename L::Float;
    using I = typename L::Int;
    for (int y = r.top; y <= r.bottom; ++y) {
        const float* depthRow = t.DepthRow(y);
        uint32_t* pixelRow = t.PixelRow(y);
        for (int x0 = r.left; x0 <= r.right; x0 += L::kCount) {
            const LaneRays<L> rays = aimRays<L>(g, y, x0);
            const auto aimed = rays.hit & inRow<L>(x0, r.right);
            if (!L::Bits(aimed))
                continue;
            const LaneHits<L> h = hitRays<L>(g, rays);
            const auto passes = aimed & (simd::load<F>(depthRow + x0) <= h.w);
            if (!L::Bits(passes))
                continue;
            // Only lanes inside the row are read from the pixel row.
            I old{};
            for (int i = 0; i < L::kCount && x0 + i <= r.right; ++i)
                old[i] = int32_t(pixelRow[x0 + i]);
            L::StoreMasked(pixelRow + x0, passes,
                           blendOver<L>(litColour<L>(g, s, h), old, keepBackground));
        }
    }
}

[[gnu::target("avx2")]] void immediateTranslucentAvx2(const Geometry& g, const Shading& s,
                                                      const Rectangle& r, const FrameTarget& t,
                                                      float keepBackground) {
    immediateTranslucentWith<Lanes8>(g, s, r, t, keepBackground);
}

[[gnu::target("avx2")]] std::pair<int, int> frontToBackAvx2(const Geometry& g, const Shading& s,
                                                            const Rectangle& r,
                                                            const FrameTarget& t, int32_t rank) {
    return frontToBackWith<Lanes8>(g, s, r, t, rank);
}
[[gnu::target("avx2")]] void immediateAvx2(const Geometry& g, const Shading& s, const Rectangle& r,
                                           const FrameTarget& t) {
    immediateWith<Lanes8>(g, s, r, t);
}

} // namespace

std::pair<int, int> frontToBack(const Geometry& g, const Shading& s, const Rectangle& r,
                                const FrameTarget& t, int32_t rank) {
    if (simd::HasAvx2())
        return frontToBackAvx2(g, s, r, t, rank);
    return frontToBackWith<Lanes4>(g, s, r, t, rank);
}

void immediate(const Geometry& g, const Shading& s, const Rectangle& r, const FrameTarget& t) {
    if (simd::HasAvx2())
        immediateAvx2(g, s, r, t);
    else
        immediateWith<Lanes4>(g, s, r, t);
}

void immediateTranslucent(const Geometry& g, const Shading& s, const Rectangle& r,
                          const FrameTarget& t, float keepBackground) {
    if (simd::HasAvx2())
        immediateTranslucentAvx2(g, s, r, t, keepBackground);
    else
        immediateTranslucentWith<Lanes4>(g, s, r, t, keepBackground);
}

uint32_t hitsOf(const Geometry& g, int y, int first, int count, Hits& hits) {
    uint32_t bits = 0;
    // Two blocks of four cover the eight lanes Hits holds; lanes past
    // `count` are computed and left unused.
    for (int done = 0; done < 8 && done < count; done += Lanes4::kCount) {
        const LaneHits<Lanes4> h = castRays<Lanes4>(g, y, first + done);
        std::memcpy(hits.w + done, &h.w, sizeof h.w);
        std::memcpy(hits.x + done, &h.hx, sizeof h.hx);
        std::memcpy(hits.y + done, &h.hy, sizeof h.hy);
        std::memcpy(hits.z + done, &h.hz, sizeof h.hz);
        bits |= Lanes4::Bits(h.hit) << done;
    }
    return bits & ((1u << count) - 1u);
}

} // namespace quill::sphere
