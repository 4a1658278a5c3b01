// Ray-cast spheres: every pixel of the sphere's screen rectangle casts a ray
// and takes the exact nearer intersection, its depth and its lit colour. In
// perspective the rays start at the eye; in parallel projection they run
// along the viewing axis through their pixels, as parallel projection sees
// everything else: a sphere is then a round disk with the same shading
// anywhere on the screen, however large the molecule.
//
// The fast path gives the same bits as the plain loop (DrawSphereReference):
// it skips only pixels that cannot change (those outside the sphere's reach,
// whose rays miss it, and blocks where something nearer than the whole sphere
// is stored) and runs the same arithmetic on vectors of pixels.
#include "raster/ColourConversion.h"
#include "raster/KRenderer.h"
#include "raster/RasterMath.h"
#include "raster/SphereKernel.h"
#include "raster/SphereReach.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr uint32_t kUnlitFaceFlag = 0x400;
constexpr uint32_t kLightingModelShift = 4;
constexpr uint32_t kLightingModelMask = 7;
constexpr uint32_t kUnlitModel = 2;
constexpr uint32_t kSpecularModel = 1;
constexpr uint32_t kHeadlightFlag = 0x800;
// The computed w of a hit stays far within this fraction above the w of the
// sphere's nearest point.
constexpr float kBoundMargin = 1e-3f;

// Whether the lit channels of a sphere stay within [0, 256/255) wherever it
// is drawn. A channel is base x factor, base within [0, 1], the factor the
// ambient share, or that plus cosine x the diffuse share. The cosine of the
// light and a hit's normal stays within a millionth of 1 as long as nothing
// underflows or overflows and the normal is about the radius long: a hit
// lies on the sphere up to rounding, a millionth of the centre's distance,
// far below the radius here. With both shares not negative and together at
// most 1.001, the factor stays below 1.0021, under 256/255.
bool channelsStayInRange(const KVector4& centreView, float radius,
                         const quill::sphere::Shading& shading) {
    // Squared, so that no square root is taken per sphere: a distance of
    // 1e18 or more, or none at all, fails the first test.
    const float squared = quill::dot3(centreView, centreView);
    const bool shares = shading.ambient >= 0.0f && shading.diffuse >= 0.0f &&
                        shading.ambient + shading.diffuse <= 1.001f;
    const bool sized =
        squared < 1e36f && radius < 1e18f && radius * radius >= 1e-6f * squared && radius >= 1e-15f;
    const bool light = shading.lightLength == 0.0f ||
                       (shading.lightLength >= 1e-15f && shading.lightLength < 1e18f);
    return shares && sized && light;
}

} // namespace

void KRenderer::DrawSphere(int centre, int surface, int orientation) {
    if (!ready_ || !HasVertex(centre) || !HasVertex(surface) || ViewportIsEmpty())
        return;
    if (referencePath_) {
        DrawSphereReference(centre, surface, orientation);
        return;
    }
    const quill::TransformedVertex& c = transformed_[size_t(centre)];
    const quill::TransformedVertex& s = transformed_[size_t(surface)];
    DrawSphereAt(c, quill::distance3(c.screen, s.screen), quill::distance3(c.view, s.view));
}

void KRenderer::DrawSphereAt(const quill::TransformedVertex& centre, float screenRadius,
                             float radius) {
    if (!SphereCentreDrawable(centre.screen))
        return;
    // Only the part of the rectangle that rays can reach needs casting.
    const quill::sphere::Rectangle reach =
        quill::sphere::reachOf(SphereLens(), centre.screen, centre.view, screenRadius, radius);
    if (reach.left <= reach.right && reach.top <= reach.bottom)
        DrawSphereWithin(centre.screen.z, centre.view, radius, reach);
}

quill::sphere::Lens KRenderer::SphereLens() const {
    quill::sphere::Lens lens;
    lens.perspective = projection_ == kPerspective;
    lens.centreX = centreX_;
    lens.centreY = centreY_;
    lens.invScale = invScale_;
    lens.invDistance = invDistance_;
    lens.eyeX = eyeView_.x;
    lens.eyeY = eyeView_.y;
    lens.eyeZ = eyeView_.z;
    lens.clipXMin = clipXMin_;
    lens.clipXMax = clipXMax_;
    lens.clipYMin = clipYMin_;
    lens.clipYMax = clipYMax_;
    return lens;
}

quill::sphere::Geometry KRenderer::SphereGeometry(float centreDepth, const KVector4& centreView,
                                                  float radius) const {
    quill::sphere::Geometry g;
    static_cast<quill::sphere::Lens&>(g) = SphereLens();
    g.centreDepth = centreDepth;
    const KVector4 o = quill::minus3(eyeView_, centreView);
    g.ox = o.x;
    g.oy = o.y;
    g.oz = o.z;
    g.c0 = quill::dot3(o, o) - radius * radius;
    g.radiusSquared = radius * radius;
    g.scale = scale_;
    g.centreViewX = centreView.x;
    g.centreViewY = centreView.y;
    g.centreViewZ = centreView.z;
    return g;
}

void KRenderer::DrawSphereWithin(float centreDepth, const KVector4& cv, float radius,
                                 const quill::sphere::Rectangle& reach) {
    // No hit of the sphere has a w above that of its nearest point (and a
    // little more, for rounding); unbounded when the sphere reaches the eye.
    float wBound = std::numeric_limits<float>::infinity();
    const float nearest = cv.z - radius;
    if (cv.z > 0.0f && nearest > kBoundMargin * cv.z && scale_ > 0.0f) {
        const float bound = (1.0f / (scale_ * nearest)) * (1.0f + kBoundMargin);
        if (std::isfinite(bound))
            wBound = bound;
    }
    // Something nearer than the sphere's nearest point covers what it can
    // reach. (Nothing is ever drawn over such a pixel in drawing order either:
    // its stored w only grows.)
    if (depthTiles_.Hides(reach.left, reach.top, reach.right, reach.bottom, wBound))
        return;
    quill::sphere::Geometry g = SphereGeometry(centreDepth, cv, radius);
    g.wBound = wBound;

    const uint32_t model = (material_.flags >> kLightingModelShift) & kLightingModelMask;
    quill::sphere::Shading shading;
    shading.base = DecodeColour(material_.colour);
    shading.unlit = (material_.flags & kUnlitFaceFlag) || model == kUnlitModel;
    // Only unlit spheres are coloured with the one pixel.
    if (shading.unlit)
        shading.unlitPixel = EncodePixel(shading.base);
    shading.lightX = light2View_.x;
    shading.lightY = light2View_.y;
    shading.lightZ = light2View_.z;
    shading.lightLength = light2ViewLength_;
    const uint32_t set = material_.coefficientSet();
    shading.ambient = set == 1 ? material_.lighting[0].ambient : 0.2f;
    shading.diffuse = set == 1 ? material_.lighting[0].diffuse : 0.8f;
    shading.channelsInRange = channelsStayInRange(cv, radius, shading);
    // The vector loops light the materials the scene builder writes; any
    // other lighting, and translucency, is done lane by lane.
    const bool common = shading.unlit || (model != kSpecularModel && set <= 1 &&
                                          !(material_.flags & kHeadlightFlag));
    const bool translucent = material_.translucency != 0;

    const quill::FrameTarget target = DrawTarget();
    if (common && translucent && pass_ == FragmentPass::Immediate) {
        quill::sphere::immediateTranslucent(g, shading, reach, target,
                                            1.0f - float(material_.translucency) / 100.0f);
        return;
    }
    if (!common || translucent) {
        for (int y = reach.top; y <= reach.bottom; ++y) {
            quill::sphere::Row row{y, reach.left, reach.right, depth_->Row(y), PixelAt(0, y)};
            SphereRowByLanes(g, row, cv);
        }
        return;
    }
    if (pass_ == FragmentPass::Immediate) {
        quill::sphere::immediate(g, shading, reach, target);
        return;
    }
    // Drawn front to back, what lies behind this sphere may now be hidden.
    const auto [firstWritten, lastWritten] =
        quill::sphere::frontToBack(g, shading, reach, target, drawRank_);
    if (firstWritten <= lastWritten)
        depthTiles_.Refresh(*depth_, reach.left, firstWritten, reach.right, lastWritten);
}

// Rows of spheres with uncommon materials: the hits come from the vector
// code, the colours from LightColour and BlendColour.
void KRenderer::SphereRowByLanes(const quill::sphere::Geometry& g, const quill::sphere::Row& row,
                                 const KVector4& centreView) {
    const quill::FloatColour base = DecodeColour(material_.colour);
    const bool lit = (material_.flags & kUnlitFaceFlag) == 0;
    const bool translucent = material_.translucency != 0;
    const float keepBackground = 1.0f - float(material_.translucency) / 100.0f;
    quill::sphere::Hits hits;
    for (int x0 = row.first; x0 <= row.last; x0 += 8) {
        const int count = std::min(8, row.last - x0 + 1);
        const uint32_t bits = quill::sphere::hitsOf(g, row.y, x0, count, hits);
        for (int i = 0; i < count; ++i) {
            if (!(bits & (1u << i)))
                continue;
            const float w = hits.w[i];
            uint32_t* pixel = row.pixels + x0 + i;
            if (translucent) {
                if (!(row.depth[x0 + i] <= w))
                    continue;
            } else if (!AcceptOpaque(x0 + i, row.y, w)) {
                continue;
            }
            const KVector4 hit{hits.x[i], hits.y[i], hits.z[i], 1.0f};
            quill::FloatColour colour = base;
            if (lit)
                colour = LightColour(SphereLightingPoint(hit), quill::minus3(hit, centreView),
                                     base, material_, quill::LightSpace::View);
            if (translucent)
                BlendColour(colour, DecodePixel(*pixel), keepBackground);
            *pixel = EncodePixel(colour);
        }
    }
}

KVector4 KRenderer::SphereLightingPoint(const KVector4& hit) const {
    if (projection_ == kPerspective)
        return hit;
    // The eye of a parallel ray lies back along the axis, straight before
    // the hit: lighting sees the hit as if it lay on the axis.
    return {eyeView_.x, eyeView_.y, hit.z, 1.0f};
}

// Every pixel of the rectangle, one at a time: the reference the fast path is
// measured against.
void KRenderer::DrawSphereReference(int centre, int surface, int /*orientation*/) {
    const KVector4& c = transformed_[size_t(centre)].screen;
    const KVector4& s = transformed_[size_t(surface)].screen;
    const KVector4& cv = transformed_[size_t(centre)].view;
    const KVector4& sv = transformed_[size_t(surface)].view;
    if (c.z < kNearZ || c.z > kFarZ)
        return;
    quill::sphere::Rectangle bounds;
    if (!quill::sphere::boundsOf(SphereLens(), c.x, c.y, quill::distance3(c, s), bounds))
        return;
    const auto [left, top, right, bottom] = bounds;

    const float radius = quill::distance3(cv, sv);
    const KVector4 o = quill::minus3(eyeView_, cv);
    const float c0 = quill::dot3(o, o) - radius * radius;
    const float radiusSquared = radius * radius;
    const bool perspective = projection_ == kPerspective;
    const quill::FloatColour base = DecodeColour(material_.colour);
    const bool lit = (material_.flags & kUnlitFaceFlag) == 0;
    const bool translucent = material_.translucency != 0;
    const float keepBackground = 1.0f - float(material_.translucency) / 100.0f;

    for (int y = top; y <= bottom; ++y) {
        float* depthRow = depth_->Row(y);
        for (int x = left; x <= right; ++x) {
            const KVector4 q = ScreenToView({float(x), float(y), c.z, 1.0f});
            KVector4 hit;
            if (perspective) {
                // From the eye through the pixel's point at the centre's depth.
                const KVector4 d = quill::minus3(q, eyeView_);
                const float a = quill::dot3(d, d);
                const float b = quill::dot3(o, d);
                if (a == 0.0f)
                    continue;
                const float discriminant = b * b - a * c0;
                if (!(discriminant >= 0.0f))
                    continue;
                const float t = (-b - std::sqrt(discriminant)) / a;
                hit = {eyeView_.x + t * d.x, eyeView_.y + t * d.y, eyeView_.z + t * d.z, 1.0f};
            } else {
                // Along the axis through the pixel's point.
                const float across = q.x - cv.x;
                const float down = q.y - cv.y;
                const float discriminant = radiusSquared - (across * across + down * down);
                if (!(discriminant >= 0.0f))
                    continue;
                hit = {q.x, q.y, cv.z - std::sqrt(discriminant), 1.0f};
            }
            const float w = 1.0f / (scale_ * hit.z);
            if (!(depthRow[x] <= w))
                continue;
            quill::FloatColour colour = base;
            if (lit)
                colour = LightColour(SphereLightingPoint(hit), quill::minus3(hit, cv), base,
                                     material_, quill::LightSpace::View);
            uint32_t* pixel = PixelAt(x, y);
            if (!translucent) {
                *pixel = EncodePixel(colour);
                depthRow[x] = w;
            } else {
                BlendColour(colour, DecodePixel(*pixel), keepBackground);
                *pixel = EncodePixel(colour);
            }
        }
    }
}
