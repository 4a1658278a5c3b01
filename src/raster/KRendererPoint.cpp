// Points, their marker patterns, and points at vertices.
#include "raster/ColourConversion.h"
#include "raster/KRenderer.h"
#include "raster/RasterMath.h"

#include <span>

namespace {

constexpr uint32_t kMarkerFlag = 0x80;
constexpr uint32_t kTwoSidedFlag = 0x1000;

struct Offset {
    int dx;
    int dy;
};

// A marker: the pixels drawn in the point colour and those drawn dimmed.
struct MarkerPattern {
    std::span<const Offset> full;
    std::span<const Offset> dimmed;
};

constexpr Offset kBlock3x3[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0},
                                {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
constexpr Offset kPattern2Full[] = {{0, 0}, {1, 1}};
constexpr Offset kPattern2Dimmed[] = {{1, 0}, {0, 1}};
constexpr Offset kPattern3Full[] = {{0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}};
constexpr Offset kPattern3Dimmed[] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
constexpr Offset kPattern4Dimmed[] = {{-2, 0}, {0, -2}, {0, 2}, {2, 0}};
constexpr Offset kPattern5Dimmed[] = {{-2, -1}, {-2, 0}, {-2, 1}, {2, -1}, {2, 0}, {2, 1},
                                      {-1, -2}, {0, -2}, {1, -2}, {-1, 2}, {0, 2}, {1, 2}};

// The pattern for a marker level: the lower the level, the larger the mark;
// above 40 there is none.
const MarkerPattern* patternForLevel(int32_t level) {
    static constexpr MarkerPattern kPattern2{kPattern2Full, kPattern2Dimmed};
    static constexpr MarkerPattern kPattern3{kPattern3Full, kPattern3Dimmed};
    static constexpr MarkerPattern kPattern4{kBlock3x3, kPattern4Dimmed};
    static constexpr MarkerPattern kPattern5{kBlock3x3, kPattern5Dimmed};
    if (level <= 10)
        return &kPattern5;
    if (level <= 20)
        return &kPattern4;
    if (level <= 30)
        return &kPattern3;
    if (level <= 40)
        return &kPattern2;
    return nullptr;
}

// Each channel byte times 3/4.
uint32_t dimmed(uint32_t colourWord) {
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8)
        result |= ((((colourWord >> shift) & 0xFFu) * 3u) / 4u) << shift;
    return result;
}

} // namespace

void KRenderer::DrawPointAt(float x, float y, float zs) {
    if (!ready_)
        return;
    const int px = quill::truncToInt(x);
    const int py = quill::truncToInt(y);
    if (zs < kNearZ || zs > kFarZ || !InViewport(px, py))
        return;
    const float w = 1.0f / zs;
    bool visible = true;
    if (fillMode_ != kWireFrame)
        visible = AcceptOpaque(px, py, w);
    const bool marked = (material_.flags & kMarkerFlag) != 0;
    if (!marked && !visible)
        return;
    targetSurface_->SetPixel(px, py, pointColour_);
    if (marked)
        DrawMarker(px, py);
}

// Markers go through the surface's own clipping, not the viewport's, and
// ignore depth: they stay visible through whatever is in front.
void KRenderer::DrawMarker(int px, int py) {
    const MarkerPattern* pattern = patternForLevel(pointParam_);
    if (!pattern)
        return;
    for (const Offset& o : pattern->full)
        targetSurface_->SetPixel(px + o.dx, py + o.dy, pointColour_);
    const uint32_t dim = dimmed(pointColour_);
    for (const Offset& o : pattern->dimmed)
        targetSurface_->SetPixel(px + o.dx, py + o.dy, dim);
}

void KRenderer::DrawVertexPoint(int i, int j) {
    if (!ready_ || !HasVertex(i))
        return;
    const KVector4& screen = transformed_[size_t(i)].screen;
    if (j < 0) {
        pointColour_ = material_.colour;
    } else {
        if (!HasVertex(j) || size_t(i) >= vertices_.size() || size_t(j) >= vertices_.size())
            return;
        // The normal points away from the viewer when its end lies deeper.
        if (!(material_.flags & kTwoSidedFlag) && transformed_[size_t(j)].screen.z > screen.z)
            return;
        const KVector4& from = vertices_[size_t(i)];
        const KVector4 normal = quill::minus3(vertices_[size_t(j)], from);
        pointColour_ = EncodeColour(LightColour(from, normal, DecodeColour(material_.colour),
                                                material_, quill::LightSpace::World));
    }
    pointParam_ = int32_t(material_.pointParam);
    DrawPointAt(screen.x, screen.y, screen.z);
}
