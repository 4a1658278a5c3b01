// Flat triangles: one colour per face, lit once, opaque or translucent.
#include "raster/ColourConversion.h"
#include "raster/KRenderer.h"
#include "raster/RasterMath.h"

#include <array>

namespace {

// With this flag the material colour is used as it is, with no lighting.
constexpr uint32_t kUnlitFaceFlag = 0x400;
// With this flag back-facing triangles are kept.
constexpr uint32_t kTwoSidedFlag = 0x1000;

// Exact comparison, used to find triangles collapsed to a single point.
bool samePosition(const KVector4& a, const KVector4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The rectangle's bounds count as inside.
bool insideRectangle(const KVector4& v, float xMin, float xMax, float yMin, float yMax) {
    return v.x >= xMin && v.x <= xMax && v.y >= yMin && v.y <= yMax;
}

KVector4 cross(const KVector4& a, const KVector4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 1.0f};
}

} // namespace

// Indices are 0-based into the current transformed range, and vertices_ must line up with it index
// for index. Any missing index draws nothing. The order of steps is: reject, back-face cull, wire
// frame, tiny-triangle skip, lighting, collapsed point, near-plane clip, fill, then edges.
void KRenderer::DrawFlatTriangle(int i0, int i1, int i2) {
    if (!ready_ || !HasVertex(i0) || !HasVertex(i1) || !HasVertex(i2) || ViewportIsEmpty())
        return;
    const KVector4& s0 = transformed_[size_t(i0)].screen;
    const KVector4& s1 = transformed_[size_t(i1)].screen;
    const KVector4& s2 = transformed_[size_t(i2)].screen;
    const KVector4& p0 = transformed_[size_t(i0)].view;
    const KVector4& p1 = transformed_[size_t(i1)].view;
    const KVector4& p2 = transformed_[size_t(i2)].view;
    if (RejectTriangle(s0, s1, s2))
        return;
    if (!(material_.flags & kTwoSidedFlag) && IsBackFacing(p0, p1, p2))
        return;
    if (fillMode_ == kWireFrame) {
        DrawTriangleEdges(i0, i1, i2);
        return;
    }
    // (A triangle collapsed to one point is drawn as a point, in its lit
    // colour: that case goes the whole way.)
    if (!referencePath_ && !(samePosition(s0, s1) && samePosition(s1, s2)) &&
        FillsNoPixel(s0, s1, s2, p0, p1, p2))
        return;

    // The normal is the cross product of the two world-space edges from vertex 0, so the winding
    // order sets which way the normal points.
    const quill::FloatColour base = DecodeColour(material_.colour);
    if (material_.flags & kUnlitFaceFlag) {
        faceColour_ = base;
    } else {
        const KVector4& w0 = vertices_[size_t(i0)];
        const KVector4 normal = cross(quill::minus3(vertices_[size_t(i1)], w0),
                                      quill::minus3(vertices_[size_t(i2)], w0));
        faceColour_ = LightColour(w0, normal, base, material_, quill::LightSpace::World);
    }
    // A collapsed triangle is drawn as one point in the lit colour.
    if (samePosition(s0, s1) && samePosition(s1, s2)) {
        SetPointColour(EncodeColour(faceColour_), int32_t(material_.pointParam));
        DrawPointAt(s0.x, s0.y, s0.z);
        return;
    }

    // Called once, before any piece of this triangle is rastered.
    StartTriangleRows();
    // Clipping happens in view space only when a vertex lies nearer than kNearZ. Clipped pieces
    // are projected again, while an unchanged triangle keeps its original screen points.
    if (p0.z < kNearZ || p1.z < kNearZ || p2.z < kNearZ) {
        KClipList clip;
        clip.InitNearPlane(kNearZ, kFarZ, KClipForm::Positions);
        clip.Add({p0, p1, p2});
        // A triangle that is clipped away entirely also skips its edges.
        if (!clip.Clip())
            return;
        if (clip.Changed()) {
            for (int i = 0; i < clip.Count(); ++i) {
                if (!clip.IsValid(i))
                    continue;
                const auto& piece = clip.At(i).position;
                RasterFlat(ViewToScreen(piece[0]), ViewToScreen(piece[1]), ViewToScreen(piece[2]));
            }
        } else {
            RasterFlat(s0, s1, s2);
        }
    } else {
        RasterFlat(s0, s1, s2);
    }
    if (fillMode_ == kFilledWithEdges)
        DrawTriangleEdges(i0, i1, i2);
}

// Here a collapsed piece takes the raw material colour, not faceColour_.
void KRenderer::RasterFlat(const KVector4& a, const KVector4& b, const KVector4& c) {
    if (samePosition(a, b) && samePosition(b, c)) {
        SetPointColour(material_.colour, int32_t(material_.pointParam));
        DrawPointAt(a.x, a.y, a.z);
        return;
    }
    // When all three corners are inside the viewport, no clipping is needed.
    if (insideRectangle(a, clipXMin_, clipXMax_, clipYMin_, clipYMax_) &&
        insideRectangle(b, clipXMin_, clipXMax_, clipYMin_, clipYMax_) &&
        insideRectangle(c, clipXMin_, clipXMax_, clipYMin_, clipYMax_)) {
        FillFlat(a, b, c);
        return;
    }
    KClipList clip;
    clip.InitViewport(clipXMin_, clipXMax_, clipYMin_, clipYMax_, KClipForm::Positions);
    clip.Add({a, b, c});
    if (!clip.Clip())
        return;
    if (!clip.Changed()) {
        FillFlat(a, b, c);
        return;
    }
    for (int i = 0; i < clip.Count(); ++i) {
        if (!clip.IsValid(i))
            continue;
        const auto& piece = clip.At(i).position;
        FillFlat(piece[0], piece[1], piece[2]);
    }
}

void KRenderer::FillFlat(const KVector4& a, const KVector4& b, const KVector4& c) {
    PrepareRows(a.y, b.y, c.y);
    // Each edge runs from its upper vertex; on a level edge, from the first.
    WalkFlatEdge(b.y < a.y ? b : a, b.y < a.y ? a : b);
    WalkFlatEdge(c.y < b.y ? c : b, c.y < b.y ? b : c);
    WalkFlatEdge(a.y < c.y ? a : c, a.y < c.y ? c : a);
    FillFlatSpans();
}

// Records x and w = 1/z at each row from trunc(p.y) to trunc(q.y), interpolated linearly. For
// example, p.y 10.7 and q.y 13.2 give rows 10 to 13, three steps, with dx = (q.x − p.x)/3.
void KRenderer::WalkFlatEdge(const KVector4& p, const KVector4& q) {
    const int first = quill::truncToInt(p.y);
    const int last = quill::truncToInt(q.y);
    const float wp = 1.0f / p.z;
    const float wq = 1.0f / q.z;
    // A level edge records both of its ends on the same row.
    if (first == last) {
        spans_->Record(first, p.x, wp);
        spans_->Record(first, q.x, wq);
        return;
    }
    const int rows = last - first;
    // Only coordinates that are not numbers give an edge longer than the
    // table; such an edge is not walked.
    if (rows < 0 || rows > spans_->RowCount() + 1)
        return;
    const float dx = (q.x - p.x) / float(rows);
    const float dw = (wq - wp) / float(rows);
    float x = p.x;
    float w = wp;
    for (int row = first; row <= last; ++row) {
        spans_->Record(row, x, w);
        x += dx;
        w += dw;
    }
}

// A pixel x is covered when leftX <= x < rightX, and at the viewport's last
// column when it equals rightX.
void KRenderer::FillFlatSpans() {
    const uint32_t pixel = EncodePixel(faceColour_);
    const bool translucent = material_.translucency != 0;
    // A translucency of 50 gives a blend factor of 0.5.
    const float k = float(material_.translucency) * 0.01f;
    const int firstX = int(clipXMin_);
    const int lastX = int(clipXMax_);
    // lastRow itself is excluded.
    for (int row = spans_->firstRow; row < spans_->lastRow; ++row) {
        if (!spans_->IsUsed(row))
            continue;
        const KSpanEntry& span = spans_->Entry(row);
        int xs = quill::ceilToInt(span.leftX);
        // With leftX 3.2 and rightX 7.0, xs is 4 and xe is 7, which becomes 6 unless 7 is the
        // viewport's last column.
        int xe = quill::ceilToInt(span.rightX);
        if (xe < firstX || xs > lastX || xs > xe)
            continue;
        if (xe < lastX)
            --xe;
        // The step is taken over the unclipped span, so clipping on the left advances w by one
        // step for each skipped column.
        const float step = xe == xs ? 0.0f : (span.rightW - span.leftW) / float(xe - xs);
        float w = span.leftW;
        if (xs < firstX) {
            w += step * float(firstX - xs);
            xs = firstX;
        }
        if (xe > lastX)
            xe = lastX;
        float* depthRow = depth_->Row(row);
        for (int x = xs; x <= xe; ++x, w += step) {
            // Written as a negation so that a w that is not a number is skipped as well.
            if (!(w <= kNearW))
                continue;
            if (!translucent) {
                if (AcceptOpaque(x, row, w))
                    *PixelAt(x, row) = pixel;
            } else if (depthRow[x] <= w) {
                uint32_t* target = PixelAt(x, row);
                quill::FloatColour colour = faceColour_;
                BlendColour(colour, DecodePixel(*target), k);
                *target = EncodePixel(colour);
            }
        }
    }
}
