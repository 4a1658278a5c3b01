// What flat and smooth triangles share: trivial rejection, back-face
// culling, edges drawn as lines, and the row range of the span table.
#include "raster/KRenderer.h"
#include "raster/RasterMath.h"

#include <algorithm>
#include <cmath>
#include <utility>

bool KRenderer::RejectTriangle(const KVector4& s0, const KVector4& s1, const KVector4& s2) const {
    if (s0.x < clipXMin_ && s1.x < clipXMin_ && s2.x < clipXMin_)
        return true;
    if (s0.x > clipXMax_ && s1.x > clipXMax_ && s2.x > clipXMax_)
        return true;
    if (s0.y < clipYMin_ && s1.y < clipYMin_ && s2.y < clipYMin_)
        return true;
    if (s0.y > clipYMax_ && s1.y > clipYMax_ && s2.y > clipYMax_)
        return true;
    if (s0.z < kNearZ && s1.z < kNearZ && s2.z < kNearZ)
        return true;
    return s0.z > kFarZ || s1.z > kFarZ || s2.z > kFarZ;
}

// In view space x grows to the right and y downwards; a triangle that turns
// the wrong way there faces away from the eye. Zero-area triangles pass.
bool KRenderer::IsBackFacing(const KVector4& p0, const KVector4& p1, const KVector4& p2) const {
    return (p1.y - p0.y) * (p2.x - p1.x) < (p2.y - p1.y) * (p1.x - p0.x);
}

// A filled triangle that needs no clipping (in front of the near plane,
// inside the viewport) and whose spans can reach no pixel centre draws
// nothing at all; it can be left before it is lit. Its rows are filled from
// the first vertex row to the row before the last, unless it ends on the
// viewport's last row; its columns from ceil(left end) to before ceil(right
// end). The ends are interpolated, so the test allows them a little room.
bool KRenderer::FillsNoPixel(const KVector4& s0, const KVector4& s1, const KVector4& s2,
                             const KVector4& p0, const KVector4& p1, const KVector4& p2) const {
    if (fillMode_ == kWireFrame || fillMode_ == kFilledWithEdges)
        return false;
    if (p0.z < kNearZ || p1.z < kNearZ || p2.z < kNearZ)
        return false;
    for (const KVector4* s : {&s0, &s1, &s2})
        if (!(s->x >= clipXMin_ && s->x <= clipXMax_ && s->y >= clipYMin_ && s->y <= clipYMax_))
            return false;
    const int firstRow =
        std::min({quill::truncToInt(s0.y), quill::truncToInt(s1.y), quill::truncToInt(s2.y)});
    const int lastRow =
        std::max({quill::truncToInt(s0.y), quill::truncToInt(s1.y), quill::truncToInt(s2.y)});
    if (firstRow == lastRow && float(lastRow) < clipYMax_)
        return true;
    const float left = std::min({s0.x, s1.x, s2.x});
    const float right = std::max({s0.x, s1.x, s2.x});
    const float room = 0.001f + 1e-5f * std::max(std::fabs(left), std::fabs(right));
    return right + room < clipXMax_ &&
           quill::ceilToInt(right + room) - 1 < quill::ceilToInt(left - room);
}

void KRenderer::DrawTriangleEdges(int i0, int i1, int i2) {
    DrawLine(i0, i1);
    DrawLine(i1, i2);
    DrawLine(i2, i0);
}

// The first piece of a triangle starts the range at its first vertex's row;
// every piece widens it to its own rows. The range is then limited to the
// viewport, ending one row past its last row when the triangle reaches it,
// and its rows are marked unused before the piece's edges are walked.
void KRenderer::PrepareRows(float y0, float y1, float y2) {
    const int r0 = quill::truncToInt(y0);
    const int r1 = quill::truncToInt(y1);
    const int r2 = quill::truncToInt(y2);
    int& first = spans_->firstRow;
    int& last = spans_->lastRow;
    if (newTriangle_) {
        first = last = r0;
        newTriangle_ = false;
    }
    first = std::min({first, r0, r1, r2});
    last = std::max({last, r0, r1, r2});
    if (first > last)
        std::swap(first, last);
    const int top = int(clipYMin_);
    const int bottom = int(clipYMax_);
    if (first < top)
        first = top;
    else if (first > bottom)
        first = bottom + 1;
    if (last < top)
        last = top;
    else if (last >= bottom)
        last = bottom + 1;
    spans_->ClearRows(first, last);
}
