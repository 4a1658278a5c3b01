// Text labels anchored at a vertex. The owner's painter draws the text into
// the small 8-bit label surface; the inked pixels are then copied into the
// frame, each at the anchor's depth.
#include "raster/KRenderer.h"
#include "raster/LabelTextPainter.h"
#include "raster/RasterMath.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kHorizontalMask = 0x0F;
constexpr int kStartsAtAnchor = 1;
constexpr int kEndsAtAnchor = 2;
constexpr int kVerticalMask = 0xF0;
constexpr int kTopAtAnchor = 0x10;
constexpr int kBottomAtAnchor = 0x20;

int labelLeft(int px, int width, int align) {
    switch (align & kHorizontalMask) {
    case kStartsAtAnchor: return px;
    case kEndsAtAnchor: return px - width;
    default: return px + (-width / 2);
    }
}

int labelTop(int py, int height, int align) {
    switch (align & kVerticalMask) {
    case kTopAtAnchor: return py;
    case kBottomAtAnchor: return py - height;
    default: return py + (-height / 2);
    }
}

} // namespace

void KRenderer::DrawLabel(int v, const KStr& text, int font, int size, int align) {
    if (!ready_ || !labelPainter_ || !HasVertex(v))
        return;
    const KVector4& anchor = transformed_[size_t(v)].screen;
    const int px = quill::truncToInt(anchor.x);
    const int py = quill::truncToInt(anchor.y);
    if (anchor.z < kNearZ || anchor.z > kFarZ || !InViewport(px, py))
        return;
    const float w = 1.0f / anchor.z;
    const uint32_t colour = material_.colour;

    const quill::LabelTextExtent extent =
        labelPainter_->DrawLabelText(*labelSurface_, text, font, size);
    // Text larger than the label surface is cut at the surface's edges: what
    // the painter could not draw there is not copied from outside it.
    const int width = std::clamp(extent.width, 0, labelSurface_->Width());
    const int height = std::clamp(extent.height, 0, labelSurface_->Height());
    const int left = labelLeft(px, extent.width, align);
    const int top = labelTop(py, extent.height, align);
    for (int j = 0; j < height; ++j) {
        uint8_t* row = labelSurface_->Row(j);
        for (int i = 0; i < width; ++i) {
            if (row[i] == 0)
                continue;
            // Outside the surface the depth reads as 0.0 and the pixel is
            // cut away: nothing happens there.
            const int x = left + i;
            const int y = top + j;
            if (depth_->Contains(x, y) && AcceptOpaque(x, y, w))
                targetSurface_->SetPixel(x, y, colour);
        }
        // Leave the surface blank for the next label.
        std::memset(row, 0, size_t(width));
    }
}
