// Lines: near-plane cut in screen depth, outcode clipping to the viewport and
// Bresenham stepping with the inverse depth interpolated along the line.
#include "raster/ColourConversion.h"
#include "raster/KRenderer.h"
#include "raster/RasterMath.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Outcode bits: left of, right of, above and below the viewport.
constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kAbove = 4;
constexpr int kBelow = 8;
// Each clip step puts one endpoint on one boundary; eight steps always do.
constexpr int kMaxClipSteps = 8;

struct ClipBounds {
    float xMin, xMax, yMin, yMax;
};

int outcodeOf(const KVector4& p, const ClipBounds& b) {
    int code = 0;
    if (p.x < b.xMin)
        code |= kLeft;
    else if (p.x > b.xMax)
        code |= kRight;
    if (p.y < b.yMin)
        code |= kAbove;
    else if (p.y > b.yMax)
        code |= kBelow;
    return code;
}

// Moves p onto the boundary of the lowest bit of its code, along the line
// towards q.
void moveOntoBoundary(KVector4& p, const KVector4& q, int code, const ClipBounds& b) {
    if (code & (kLeft | kRight)) {
        const float x = (code & kLeft) ? b.xMin : b.xMax;
        const float t = (x - p.x) / (q.x - p.x);
        p.y += t * (q.y - p.y);
        p.z += t * (q.z - p.z);
        p.x = x;
    } else {
        const float y = (code & kAbove) ? b.yMin : b.yMax;
        const float t = (y - p.y) / (q.y - p.y);
        p.x += t * (q.x - p.x);
        p.z += t * (q.z - p.z);
        p.y = y;
    }
}

// Cohen-Sutherland: false when the segment lies wholly outside.
bool clipToViewport(KVector4& p, KVector4& q, const ClipBounds& b) {
    for (int step = 0; step < kMaxClipSteps; ++step) {
        const int codeP = outcodeOf(p, b);
        const int codeQ = outcodeOf(q, b);
        if ((codeP | codeQ) == 0)
            return true;
        if (codeP & codeQ)
            return false;
        if (codeP != 0)
            moveOntoBoundary(p, q, codeP, b);
        else
            moveOntoBoundary(q, p, codeQ, b);
    }
    return outcodeOf(p, b) == 0 && outcodeOf(q, b) == 0;
}

// An endpoint at or nearer than the near plane slides towards the other one
// until its screen depth is exactly zNear.
void cutAtNearPlane(KVector4& p, KVector4& q, float nearZ) {
    const bool pNear = p.z <= nearZ;
    const bool qNear = q.z <= nearZ;
    if (pNear == qNear)
        return;
    KVector4& moving = pNear ? p : q;
    const KVector4& other = pNear ? q : p;
    const float t = (nearZ - moving.z) / (other.z - moving.z);
    moving.x += t * (other.x - moving.x);
    moving.y += t * (other.y - moving.y);
    moving.z = nearZ;
}

} // namespace

void KRenderer::DrawLine(int a, int b) {
    if (!ready_ || !HasVertex(a) || !HasVertex(b))
        return;
    DrawLineAt(transformed_[size_t(a)].screen, transformed_[size_t(b)].screen);
}

void KRenderer::DrawLineAt(const KVector4& from, const KVector4& to) {
    if (ViewportIsEmpty())
        return;
    KVector4 p = from;
    KVector4 q = to;
    cutAtNearPlane(p, q, kNearZ);
    if (!clipToViewport(p, q, {clipXMin_, clipXMax_, clipYMin_, clipYMax_}))
        return;
    const int x0 = quill::truncToInt(p.x);
    const int y0 = quill::truncToInt(p.y);
    const int x1 = quill::truncToInt(q.x);
    const int y1 = quill::truncToInt(q.y);
    // Clipped endpoints lie in the viewport; only coordinates that are not
    // numbers get here otherwise.
    if (!InViewport(x0, y0) || !InViewport(x1, y1))
        return;
    if (x0 == x1 && y0 == y1) {
        SetPointColour(material_.colour, int32_t(material_.pointParam));
        DrawPointAt(from.x, from.y, from.z);
        return;
    }

    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    const bool xMajor = dx >= dy;
    const int major = xMajor ? dx : dy;
    const int minor = xMajor ? dy : dx;
    const int stepX = x1 > x0 ? 1 : -1;
    const int stepY = y1 > y0 ? 1 : -1;
    const float startW = 1.0f / p.z;
    const float stepW = (1.0f / q.z - startW) / float(major);
    const uint32_t pixel = quill::colourWordToPixel(material_.colour);
    const bool testDepth = fillMode_ != kWireFrame;

    int x = x0;
    int y = y0;
    int error = 2 * minor - major;
    float w = startW;
    for (int i = 0; i < major; ++i) {
        if (w >= kFarW && w <= kNearW && InViewport(x, y)) {
            if (!testDepth) {
                *PixelAt(x, y) = pixel;
            } else if (AcceptOpaque(x, y, w)) {
                *PixelAt(x, y) = pixel;
            }
        }
        while (error >= 0) {
            if (xMajor)
                y += stepY;
            else
                x += stepX;
            error -= 2 * major;
        }
        if (xMajor)
            x += stepX;
        else
            y += stepY;
        error += 2 * minor;
        w += stepW;
    }
}
