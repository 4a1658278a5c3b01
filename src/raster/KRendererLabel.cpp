// Text labels anchored at a vertex. The owner's painter draws the text; its
// inked pixels are copied into the frame in the label colour, each at the
// anchor's depth.
#include "raster/ColourConversion.h"
#include "raster/KRenderer.h"
#include "raster/LabelTextPainter.h"
#include "raster/RasterMath.h"

#include <algorithm>
#include <optional>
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

std::optional<KRenderer::LabelPlace> KRenderer::PlaceLabel(const KVector4& anchor,
                                                           const quill::LabelImage& image,
                                                           int align) const {
    const int px = quill::truncToInt(anchor.x);
    const int py = quill::truncToInt(anchor.y);
    if (!(anchor.z >= kNearZ && anchor.z <= kFarZ) || !InViewport(px, py))
        return std::nullopt;
    return LabelPlace{labelLeft(px, image.width, align), labelTop(py, image.height, align),
                      1.0f / anchor.z};
}

void KRenderer::DrawLabelAt(const KVector4& anchor, const quill::LabelImage& image, int align) {
    if (!image.ink)
        return;
    const std::optional<LabelPlace> place = PlaceLabel(anchor, image, align);
    if (!place)
        return;
    const auto [left, top, w] = *place;
    const uint32_t pixel = quill::colourWordToPixel(material_.colour);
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

// Labels nearest first: each row of a label's ink is tested against the
// pixels earlier labels claimed, and only the pixels left over are tested
// against the depth buffer. At a pixel inked by many labels (a large
// structure drawn small) only the nearest is tested, and the labels wholly
// behind nearer ones cost a few words each. Each pixel is won by the same
// label as in any other order.
//
// The labels lie scattered over the frame, so the pixels they claim are
// tested afterwards, band by band of rows, where the depth buffer's rows are
// at hand.
void KRenderer::DrawLabelsNearToFar() {
    labelCoverage_.Reset(surfaceWidth_, surfaceHeight_);
    labelBands_.resize(size_t(surfaceHeight_ >> kLabelBandShift) + 1);
    for (std::vector<quill::labelruns::Run>& band : labelBands_)
        band.clear();
    claimingLabels_.clear();
    for (const DeferredLabel& label : deferredLabels_) {
        const quill::LabelStamp& stamp = *label.stamp;
        if (!stamp.image.ink)
            continue;
        const std::optional<LabelPlace> place =
            PlaceLabel({label.x, label.y, label.z, 1.0f}, stamp.image, label.align);
        if (!place)
            continue;
        const auto owner = uint32_t(claimingLabels_.size());
        claimingLabels_.push_back(
            {place->w, label.rank, quill::colourWordToPixel(label.colour)});
        labelCoverage_.Claim(stamp, place->left, place->top, [&](int x, int y, uint64_t bits) {
            labelBands_[size_t(y >> kLabelBandShift)].push_back({bits, x, y, owner});
        });
    }
    // Labels are drawn last: when nothing else drew in this frame, the depth
    // buffer is clear, and every pixel a label claimed is its own (labels
    // lie in front of the near plane, at a positive w).
    const bool overClear = depth_->IsClear();
    const quill::FrameTarget target = DrawTarget();
    for (const std::vector<quill::labelruns::Run>& band : labelBands_) {
        if (overClear)
            quill::labelruns::drawOverClear(band, claimingLabels_, target);
        else
            quill::labelruns::draw(band, claimingLabels_, target);
    }
}
