// Text labels anchored at a vertex. The owner's painter draws the text; its
// inked pixels are copied into the frame in the label colour, each at the
// anchor's depth.
#include "raster/ColourConversion.h"
#include "raster/KRenderer.h"
#include "raster/LabelTextPainter.h"
#include "raster/RasterMath.h"

#include <algorithm>
#include <span>

namespace {

constexpr int kHorizontalMask = 0x0F;
constexpr int kStartsAtAnchor = 1;
constexpr int kEndsAtAnchor = 2;
constexpr int kVerticalMask = 0xF0;
constexpr int kTopAtAnchor = 0x10;
constexpr int kBottomAtAnchor = 0x20;

int labelLeft(int px, int width, int align) {
    switch (align & kHorizontalMask) {
    case kStartsAtAnchor:
        return px;
    case kEndsAtAnchor:
        return px - width;
    default:
        return px + (-width / 2);
    }
}

int labelTop(int py, int height, int align) {
    switch (align & kVerticalMask) {
    case kTopAtAnchor:
        return py;
    case kBottomAtAnchor:
        return py - height;
    default:
        return py + (-height / 2);
    }
}

} // namespace

void KRenderer::DrawLabel(int v, const KStr& text, int font, int size, int align) {
    if (!ready_ || !labelPainter_ || !HasVertex(v))
        return;
    DrawLabelImage(v, labelPainter_->LabelText(text, font, size), align);
}

void KRenderer::DrawLabelImage(int v, const quill::LabelImage& image, int align) {
    if (!ready_ || !HasVertex(v))
        return;
    DrawLabelAt(transformed_[size_t(v)].screen, image, align);
}

void KRenderer::DrawLabelAt(const KVector4& anchor, const quill::LabelImage& image, int align) {
    if (!image.ink)
        return;
    const int px = quill::truncToInt(anchor.x);
    const int py = quill::truncToInt(anchor.y);
    if (anchor.z < kNearZ || anchor.z > kFarZ || !InViewport(px, py))
        return;
    const float w = 1.0f / anchor.z;
    const uint32_t pixel = quill::colourWordToPixel(material_.colour);
    const int left = labelLeft(px, image.width, align);
    const int top = labelTop(py, image.height, align);
    // Text larger than the label surface is cut at the surface's edges, and
    // the label by the frame's (not the viewport's).
    const int columns = std::min(kLabelSurfaceWidth, surfaceWidth_ - left);
    const int rows = std::min(kLabelSurfaceHeight, surfaceHeight_ - top);
    const bool whole = left >= 0 && top >= 0 && image.width <= columns && image.height <= rows;
    const std::span<const quill::LabelInk> ink(image.ink, size_t(image.inkCount));
    if (pass_ == FragmentPass::Immediate) {
        for (const quill::LabelInk& dot : ink) {
            const int i = dot.column;
            const int j = dot.row;
            if (!whole && (i >= columns || j >= rows || left + i < 0 || top + j < 0))
                continue;
            if (AcceptOpaque(left + i, top + j, w))
                *PixelAt(left + i, top + j) = pixel;
        }
        return;
    }
    // Front to back, with ranks (the test of AcceptOpaque). Most dots lose
    // to a nearer w, decided by the depth alone; the rank is read only on a
    // tie. Each dot finds its rows afresh: a label's rows hold few dots, and
    // following them costs more in mispredicted branches than it saves.
    const int32_t rank = drawRank_;
    const size_t width = size_t(surfaceWidth_);
    for (const quill::LabelInk& dot : ink) {
        const int i = dot.column;
        const int j = dot.row;
        if (!whole && (i >= columns || j >= rows || left + i < 0 || top + j < 0))
            continue;
        const int x = left + i;
        const int y = top + j;
        float& stored = depth_->Row(y)[x];
        if (!(w >= stored))
            continue;
        int32_t& storedRank = depth_->RankRow(y)[x];
        if (w > stored || rank >= storedRank) {
            stored = w;
            storedRank = rank;
            pixels_[size_t(surfaceHeight_ - 1 - y) * width + size_t(x)] = pixel;
        }
    }
}
