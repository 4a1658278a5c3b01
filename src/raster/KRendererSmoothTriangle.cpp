// Smooth triangles: a lit colour per vertex, interpolated with perspective
// correction (colour / zs and 1 / zs are carried and divided per pixel).
// They are always opaque.
#include "raster/ColourConversion.h"
#include "raster/KRenderer.h"
#include "raster/RasterMath.h"

#include <array>

namespace {

// Material flag bit; when it is set, back-facing triangles are drawn instead of culled.
constexpr uint32_t kTwoSidedFlag = 0x1000;

using quill::FloatColour;

// Compares x, y and z exactly and ignores w; used to spot triangles whose three vertices coincide.
bool samePosition(const KVector4& a, const KVector4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool insideRectangle(const KVector4& v, float xMin, float xMax, float yMin, float yMax) {
    return v.x >= xMin && v.x <= xMax && v.y >= yMin && v.y <= yMax;
}

// With c = colour / zs and divisor = 1 / zs this gives the colour back: a lit channel of 0.6 at zs
// 2 is carried as 0.3, and 0.3 / 0.5 = 0.6.
FloatColour dividedBy(const FloatColour& c, float divisor) {
    return {c.red / divisor, c.green / divisor, c.blue / divisor};
}

FloatColour plus(const FloatColour& a, const FloatColour& b) {
    return {a.red + b.red, a.green + b.green, a.blue + b.blue};
}

// The increment that takes from to to in count equal steps; count must not be zero, which both
// callers rule out first.
FloatColour stepBetween(const FloatColour& from, const FloatColour& to, float count) {
    return {(to.red - from.red) / count, (to.green - from.green) / count,
            (to.blue - from.blue) / count};
}

FloatColour scaled(const FloatColour& c, float factor) {
    return {c.red * factor, c.green * factor, c.blue * factor};
}

} // namespace

void KRenderer::DrawSmoothTriangle(int i0, int i1, int i2, int m0, int m1, int m2) {
    if (!ready_ || !HasVertex(i0) || !HasVertex(i1) || !HasVertex(i2) || !HasNormal(m0) ||
        !HasNormal(m1) || !HasNormal(m2) || ViewportIsEmpty())
        return;
    const std::array<int, 3> index{i0, i1, i2};
    const std::array<int, 3> normal{m0, m1, m2};
    std::array<KVector4, 3> screen;
    std::array<KVector4, 3> view;
    for (size_t k = 0; k < 3; ++k) {
        screen[k] = transformed_[size_t(index[k])].screen;
        view[k] = transformed_[size_t(index[k])].view;
    }
    // Cheap rejections come first, then culling, then the point and wireframe cases, so lighting
    // is only computed for triangles that will actually be filled.
    if (RejectTriangle(screen[0], screen[1], screen[2]))
        return;
    if (!(material_.flags & kTwoSidedFlag) && IsBackFacing(view[0], view[1], view[2]))
        return;
    // Checked after culling: IsBackFacing lets a zero-area triangle pass, so this point is drawn
    // whatever the two-sided flag says.
    if (samePosition(screen[0], screen[1]) && samePosition(screen[1], screen[2])) {
        // A triangle without area shows as one point in its plain colour.
        SetPointColour(material_.colour, int32_t(material_.pointParam));
        DrawPointAt(screen[0].x, screen[0].y, screen[0].z);
        return;
    }
    if (fillMode_ == kWireFrame) {
        DrawTriangleEdges(i0, i1, i2);
        return;
    }
    // Outside the reference path, triangles that provably reach no pixel centre are dropped before
    // the per-vertex lighting.
    if (!referencePath_ && FillsNoPixel(screen[0], screen[1], screen[2], view[0], view[1], view[2]))
        return;

    const FloatColour base = DecodeColour(material_.colour);
    std::array<FloatColour, 3> colourOverDepth;
    for (size_t k = 0; k < 3; ++k) {
        const FloatColour lit =
            LightColour(vertices_[size_t(index[k])], normals_[size_t(normal[k])], base, material_,
                        quill::LightSpace::World);
        // Dividing by zs lets the colour be interpolated linearly on screen alongside 1 / zs;
        // FillSmoothSpans divides one by the other per pixel to undo it.
        colourOverDepth[k] = dividedBy(lit, screen[k].z);
    }

    StartTriangleRows();
    // Only a vertex in front of the near plane forces clipping, done in view space with the
    // colours carried. Each valid piece is projected back to the screen, and an unchanged list
    // keeps the original screen positions.
    if (view[0].z < kNearZ || view[1].z < kNearZ || view[2].z < kNearZ) {
        KClipList clip;
        clip.InitNearPlane(kNearZ, kFarZ, KClipForm::PositionsAndColours);
        clip.Add(view, colourOverDepth);
        if (!clip.Clip())
            return;
        if (clip.Changed()) {
            for (int i = 0; i < clip.Count(); ++i) {
                if (!clip.IsValid(i))
                    continue;
                const KClipList::Triangle& piece = clip.At(i);
                RasterSmooth({ViewToScreen(piece.position[0]), ViewToScreen(piece.position[1]),
                              ViewToScreen(piece.position[2])},
                             piece.colour);
            }
        } else {
            RasterSmooth(screen, colourOverDepth);
        }
    } else {
        RasterSmooth(screen, colourOverDepth);
    }
    if (fillMode_ == kFilledWithEdges)
        DrawTriangleEdges(i0, i1, i2);
}

void KRenderer::RasterSmooth(const std::array<KVector4, 3>& position,
                             const std::array<FloatColour, 3>& colour) {
    const KVector4& a = position[0];
    // Pieces coming out of clipping can collapse as well; they fall back to a point in the
    // material colour.
    if (samePosition(a, position[1]) && samePosition(position[1], position[2])) {
        SetPointColour(material_.colour, int32_t(material_.pointParam));
        DrawPointAt(a.x, a.y, a.z);
        return;
    }
    bool inside = true;
    for (const KVector4& v : position)
        inside = inside && insideRectangle(v, clipXMin_, clipXMax_, clipYMin_, clipYMax_);
    // A triangle fully inside the viewport rectangle, edges included, is filled without clipping.
    if (inside) {
        FillSmooth(position, colour);
        return;
    }
    KClipList clip;
    clip.InitViewport(clipXMin_, clipXMax_, clipYMin_, clipYMax_, KClipForm::PositionsAndColours);
    clip.Add(position, colour);
    // A false result from Clip means no part of the triangle lies in the viewport.
    if (!clip.Clip())
        return;
    if (!clip.Changed()) {
        FillSmooth(position, colour);
        return;
    }
    for (int i = 0; i < clip.Count(); ++i)
        if (clip.IsValid(i))
            FillSmooth(clip.At(i).position, clip.At(i).colour);
}

void KRenderer::FillSmooth(const std::array<KVector4, 3>& position,
                           const std::array<FloatColour, 3>& colour) {
    const KVector4& a = position[0];
    const KVector4& b = position[1];
    const KVector4& c = position[2];
    // Sets and clears the span table's row range before any edge records into it.
    PrepareRows(a.y, b.y, c.y);
    // Each edge is walked from its smaller y to its larger, so WalkSmoothEdge only steps rows
    // downwards.
    const auto walk = [this](const KVector4& p, const FloatColour& pc, const KVector4& q,
                             const FloatColour& qc) {
        if (q.y < p.y)
            WalkSmoothEdge(q, qc, p, pc);
        else
            WalkSmoothEdge(p, pc, q, qc);
    };
    walk(a, colour[0], b, colour[1]);
    walk(b, colour[1], c, colour[2]);
    walk(c, colour[2], a, colour[0]);
    FillSmoothSpans();
}

void KRenderer::WalkSmoothEdge(const KVector4& p, const FloatColour& pc, const KVector4& q,
                               const FloatColour& qc) {
    const int first = quill::truncToInt(p.y);
    const int last = quill::truncToInt(q.y);
    const float wp = 1.0f / p.z;
    const float wq = 1.0f / q.z;
    // An edge within one row records both of its ends there, which also avoids dividing by zero
    // rows.
    if (first == last) {
        spans_->Record(first, p.x, wp, pc);
        spans_->Record(first, q.x, wq, qc);
        return;
    }
    // Example: p.y 2.5 and q.y 5.9 give rows 2 to 5 and rows = 3, so four records whose x runs
    // from p.x to exactly q.x at row 5.
    const int rows = last - first;
    // Edges spanning more rows than the table holds, plus one, are dropped.
    if (rows < 0 || rows > spans_->RowCount() + 1)
        return;
    const float dx = (q.x - p.x) / float(rows);
    const float dw = (wq - wp) / float(rows);
    const FloatColour dc = stepBetween(pc, qc, float(rows));
    float x = p.x;
    float w = wp;
    FloatColour cs = pc;
    for (int row = first; row <= last; ++row) {
        spans_->Record(row, x, w, cs);
        x += dx;
        w += dw;
        cs = plus(cs, dc);
    }
}

void KRenderer::FillSmoothSpans() {
    const int firstX = int(clipXMin_);
    const int lastX = int(clipXMax_);
    // lastRow is exclusive; PrepareRows moves it one past the viewport's last row when the
    // triangle reaches that row.
    for (int row = spans_->firstRow; row < spans_->lastRow; ++row) {
        if (!spans_->IsUsed(row))
            continue;
        const KSpanEntry& span = spans_->Entry(row);
        int xs = quill::ceilToInt(span.leftX);
        int xe = quill::ceilToInt(span.rightX);
        if (xe < firstX || xs > lastX || xs > xe)
            continue;
        // Columns run from ceil(left) to before ceil(right), except that the viewport's last
        // column is kept. Example: leftX 3.2 and rightX 7.0 give columns 4 to 6, with two steps of
        // w and colour between them.
        if (xe < lastX)
            --xe;
        // A single-pixel span takes no steps, so no division by zero occurs.
        const bool level = xe == xs;
        const float count = float(xe - xs);
        const float step = level ? 0.0f : (span.rightW - span.leftW) / count;
        const FloatColour colourStep =
            level ? FloatColour{} : stepBetween(span.leftColour, span.rightColour, count);
        float w = span.leftW;
        FloatColour cs = span.leftColour;
        // When a span starts left of the viewport, w and colour are advanced past the skipped
        // columns, so the first drawn pixel gets the value it would have had.
        if (xs < firstX) {
            const float skipped = float(firstX - xs);
            w += step * skipped;
            cs = plus(cs, scaled(colourStep, skipped));
            xs = firstX;
        }
        if (xe > lastX)
            xe = lastX;
        for (int x = xs; x <= xe; ++x, w += step, cs = plus(cs, colourStep)) {
            // Pixels with w above kNearW are skipped, and the rest must pass AcceptOpaque.
            // Dividing the carried colour by w then recovers the perspective-correct colour.
            if (w <= kNearW && AcceptOpaque(x, row, w))
                *PixelAt(x, row) = EncodePixel(dividedBy(cs, w));
        }
    }
}
