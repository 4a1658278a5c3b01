// Text labels anchored at a vertex. The owner's painter draws the text; its
// inked pixels are copied into the frame in the label colour, each at the
// anchor's depth.
#include "raster/ColourConversion.h"
#include "raster/KRenderer.h"
#include "raster/LabelTextPainter.h"
#include "raster/RasterMath.h"

#include <algorithm>
#include <cstdint>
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
    const int firstColumn = std::max(0, -left);
    const int lastColumn =
        std::min({image.width, kLabelSurfaceWidth, surfaceWidth_ - left}) - 1;
    const int firstRow = std::max(0, -top);
    const int lastRow = std::min({image.height, kLabelSurfaceHeight, surfaceHeight_ - top}) - 1;
    for (int j = firstRow; j <= lastRow; ++j) {
        const uint8_t* ink = image.ink + size_t(j) * size_t(image.width);
        const int y = top + j;
        for (int i = firstColumn; i <= lastColumn; ++i) {
            // Most of a label is blank: pass over eight blank pixels at once.
            if (i + 8 <= lastColumn + 1) {
                uint64_t eight = 0;
                std::memcpy(&eight, ink + i, sizeof eight);
                if (eight == 0) {
                    i += 7;
                    continue;
                }
            }
            if (ink[i] != 0 && AcceptOpaque(left + i, y, w))
                *PixelAt(left + i, y) = pixel;
        }
    }
}
