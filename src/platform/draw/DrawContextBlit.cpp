#include "platform/draw/BrushPaint.h"
#include "platform/draw/DrawContext.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace quill {
namespace {

using Runs = std::vector<std::pair<int, int>>;

bool inRuns(const Runs& runs, int x) {
    for (const auto& [left, right] : runs)
        if (x >= left && x < right)
            return true;
    return false;
}

// A destination column or row mapped to the source: the centre of each
// destination pixel sampled, mirrored when the extents' signs differ.
int mapToSource(int destinationOffset, int destinationExtent, int sourceStart, int sourceExtent,
                bool mirrored) {
    const long long offset =
        (2LL * destinationOffset + 1) * sourceExtent / (2LL * destinationExtent);
    return mirrored ? sourceStart + sourceExtent - 1 - int(offset) : sourceStart + int(offset);
}

// Reads source pixels where the source can show them. When source and
// destination share pixels, the source rectangle is copied first so that
// an overlapping copy reads nothing it has already written.
class SourcePixels {
public:
    SourcePixels(const PixelView& view, Point deviceOffset, const Canvas& canvas,
                 const Rect& sourceRect, bool snapshot)
        : view_(view), offset_(deviceOffset), canvas_(canvas), rect_(sourceRect) {
        if (snapshot)
            takeSnapshot();
    }

    // Prepares row y (device) of the source.
    void selectRow(int y) {
        row_ = y;
        if (!snapshot_)
            canvas_.visibleRuns(y, runs_);
    }

    // The pixel at device column x of the selected row; false when the
    // source does not show it.
    bool read(int x, uint32_t& pixel) const {
        if (snapshot_)
            return readSnapshot(x, row_, pixel);
        if (!inRuns(runs_, x))
            return false;
        pixel = view_.row(row_ + offset_.y)[x + offset_.x];
        return true;
    }

    // Any pixel of a snapshot.
    bool readSnapshot(int x, int y, uint32_t& pixel) const {
        if (!rect_.contains(Point{x, y}))
            return false;
        const size_t at = size_t(y - rect_.top) * size_t(rect_.width()) + size_t(x - rect_.left);
        pixel = pixels_[at];
        return valid_[at] != 0;
    }

private:
    void takeSnapshot() {
        snapshot_ = true;
        // Only what the source shows can be read, whatever was asked for.
        rect_ = rect_.intersect(canvas_.clipBounds());
        if (rect_.isEmpty())
            return;
        pixels_.assign(size_t(rect_.width()) * size_t(rect_.height()), 0);
        valid_.assign(pixels_.size(), 0);
        Runs runs;
        for (int y = rect_.top; y < rect_.bottom; ++y) {
            canvas_.visibleRuns(y, runs);
            const size_t rowStart = size_t(y - rect_.top) * size_t(rect_.width());
            for (const auto& [runLeft, runRight] : runs) {
                const int left = std::max(runLeft, rect_.left);
                const int right = std::min(runRight, rect_.right);
                for (int x = left; x < right; ++x) {
                    pixels_[rowStart + size_t(x - rect_.left)] =
                        view_.row(y + offset_.y)[x + offset_.x];
                    valid_[rowStart + size_t(x - rect_.left)] = 1;
                }
            }
        }
    }

    const PixelView& view_;
    Point offset_;
    const Canvas& canvas_;
    Rect rect_;
    bool snapshot_ = false;
    std::vector<uint32_t> pixels_;
    std::vector<uint8_t> valid_;
    Runs runs_;
    int row_ = 0;
};

// Where the centre of a destination pixel falls in the source, in 1/256
// source pixels from the source's first pixel (the centre of a source pixel
// lies at 128 + 256 k): the sampling point of smooth scaling.
// Worked out in floating point: the offsets and extents may be far larger
// than anything shown.
double sourcePosition(int destinationOffset, int destinationExtent, int sourceExtent) {
    return ((2.0 * destinationOffset + 1.0) * sourceExtent / (2.0 * destinationExtent) - 0.5) *
           256.0;
}

// One channel of four pixels weighed by the fractions (0 to 256) of the
// point between them.
uint32_t mixChannel(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight,
                    uint32_t fractionX, uint32_t fractionY, int shift) {
    const auto channel = [shift](uint32_t pixel) { return (pixel >> shift) & 0xFF; };
    const uint32_t top = channel(topLeft) * (256 - fractionX) + channel(topRight) * fractionX;
    const uint32_t bottom =
        channel(bottomLeft) * (256 - fractionX) + channel(bottomRight) * fractionX;
    return ((top * (256 - fractionY) + bottom * fractionY + (1u << 15)) >> 16) << shift;
}

uint32_t mixPixels(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight,
                   uint32_t fractionX, uint32_t fractionY) {
    return mixChannel(topLeft, topRight, bottomLeft, bottomRight, fractionX, fractionY, 16) |
           mixChannel(topLeft, topRight, bottomLeft, bottomRight, fractionX, fractionY, 8) |
           mixChannel(topLeft, topRight, bottomLeft, bottomRight, fractionX, fractionY, 0);
}

// A sampling point along one axis: the two source pixels around it (as
// offsets from the source's first pixel) and how far it lies towards the
// second, 0 to 256.
struct Between {
    int first = 0;
    int second = 0;
    uint32_t fraction = 0;
};

Between between(int destinationOffset, int destinationExtent, int sourceExtent, bool mirrored) {
    const auto position =
        (long long)std::clamp(sourcePosition(destinationOffset, destinationExtent, sourceExtent),
                              0.0, double(sourceExtent - 1) * 256.0);
    Between result{int(position >> 8),
                   int(std::min<long long>((position >> 8) + 1, sourceExtent - 1)),
                   uint32_t(position & 0xFF)};
    if (mirrored) {
        result.first = sourceExtent - 1 - result.first;
        result.second = sourceExtent - 1 - result.second;
    }
    return result;
}

} // namespace

bool DrawContext::bitBlt(Point destination, Size size, const DrawContext& source,
                         Point sourceOrigin, uint32_t operation) {
    if (size.width <= 0 || size.height <= 0)
        return hasPixels();
    const auto far = [](int from, int extent) {
        return int(std::min<long long>((long long)from + extent, INT32_MAX));
    };
    return stretchBlt({destination.x, destination.y, far(destination.x, size.width),
                       far(destination.y, size.height)},
                      source,
                      {sourceOrigin.x, sourceOrigin.y, far(sourceOrigin.x, size.width),
                       far(sourceOrigin.y, size.height)},
                      operation);
}

bool DrawContext::stretchBlt(const Rect& destination, const DrawContext& source,
                             const Rect& sourceRect, uint32_t operation) {
    if (!hasPixels())
        return false;
    const bool needsSource = rop::usesSource(operation);
    if (needsSource && !source.hasPixels())
        return false;
    // Extents keep their signs through the mapping: opposite signs mirror.
    const Point destinationA = toDevice(destination.origin());
    const Point destinationB = toDevice(Point{destination.right, destination.bottom});
    const Point sourceA = source.toDevice(sourceRect.origin());
    const Point sourceB = source.toDevice(Point{sourceRect.right, sourceRect.bottom});
    const int destinationWidth = destinationB.x - destinationA.x;
    const int destinationHeight = destinationB.y - destinationA.y;
    const int sourceWidth = sourceB.x - sourceA.x;
    const int sourceHeight = sourceB.y - sourceA.y;
    if (destinationWidth == 0 || destinationHeight == 0 || sourceWidth == 0 || sourceHeight == 0)
        return true;
    const bool mirrorX = (destinationWidth < 0) != (sourceWidth < 0);
    const bool mirrorY = (destinationHeight < 0) != (sourceHeight < 0);
    const Rect target{
        std::min(destinationA.x, destinationB.x), std::min(destinationA.y, destinationB.y),
        std::max(destinationA.x, destinationB.x), std::max(destinationA.y, destinationB.y)};
    const Rect from{std::min(sourceA.x, sourceB.x), std::min(sourceA.y, sourceB.y),
                    std::max(sourceA.x, sourceB.x), std::max(sourceA.y, sourceB.y)};
    const bool smooth = needsSource && operation == rop::SrcCopy && source.scale_ != scale_ &&
                        !source.sourceIsMonochrome();
    if (smooth)
        blitDeviceSmoothly(target, mirrorX, mirrorY, source, from);
    else
        blitDevice(target, mirrorX, mirrorY, source, from, operation);
    return true;
}

bool DrawContext::copyPixels(Point destination, const DrawContext& source, const Rect& sourceRect) {
    if (!hasPixels() || !source.hasPixels())
        return false;
    const Rect from = source.toDevice(sourceRect);
    if (from.isEmpty())
        return true;
    blitDevice(Rect::fromOriginSize(toDevice(destination), from.size()), false, false, source, from,
               rop::SrcCopy);
    return true;
}

// Nearest source pixel for each destination pixel of the target (device
// rectangles, each of its own context).
void DrawContext::blitDevice(const Rect& target, bool mirrorX, bool mirrorY,
                             const DrawContext& source, const Rect& from, uint32_t operation) {
    const Rect area = target.intersect(canvas_.clipBounds());
    if (area.isEmpty())
        return;
    const bool needsSource = rop::usesSource(operation);

    std::vector<int> columns(size_t(area.width()));
    for (int x = area.left; x < area.right; ++x)
        columns[size_t(x - area.left)] =
            mapToSource(x - target.left, target.width(), from.left, from.width(), mirrorX);

    const bool sharesPixels = needsSource && source.view_.top == view_.top;
    SourcePixels pixels(source.view_, source.deviceOffset_, source.canvas_, from, sharesPixels);
    const bool monochrome = needsSource && source.sourceIsMonochrome();
    const uint32_t darkPixel = pixelOf(textColour_);
    const uint32_t lightPixel = pixelOf(backgroundColour_);
    const BrushPaint paint = brushPaint(brush());

    for (int y = area.top; y < area.bottom; ++y) {
        const int sourceY =
            mapToSource(y - target.top, target.height(), from.top, from.height(), mirrorY);
        if (needsSource)
            pixels.selectRow(sourceY);
        canvas_.forEachPiece(y, area.left, area.right, [&](uint32_t* out, int x, int count) {
            for (int i = 0; i < count; ++i) {
                uint32_t sourcePixel = 0;
                if (needsSource) {
                    if (!pixels.read(columns[size_t(x + i - area.left)], sourcePixel))
                        continue;
                    if (monochrome)
                        sourcePixel = isLightPixel(sourcePixel) ? lightPixel : darkPixel;
                }
                if (operation == rop::SrcCopy) {
                    out[i] = sourcePixel & 0x00FFFFFF;
                    continue;
                }
                const uint32_t pattern = paint.isNone() ? 0 : paint.at(x + i, y);
                out[i] = applyRasterOp(operation, pattern, sourcePixel, out[i]);
            }
        });
    }
}

// Each destination pixel mixes the four source pixels around the point its
// centre maps to. A neighbour the source cannot show gives way to the
// nearest one; a destination pixel whose nearest source pixel is not shown
// is left as it is, as in a plain copy.
void DrawContext::blitDeviceSmoothly(const Rect& target, bool mirrorX, bool mirrorY,
                                     const DrawContext& source, const Rect& from) {
    const Rect area = target.intersect(canvas_.clipBounds());
    if (area.isEmpty())
        return;
    std::vector<Between> columns(size_t(area.width()));
    for (int x = area.left; x < area.right; ++x)
        columns[size_t(x - area.left)] =
            between(x - target.left, target.width(), from.width(), mirrorX);
    const SourcePixels pixels(source.view_, source.deviceOffset_, source.canvas_, from, true);
    const auto read = [&pixels, &from](int offsetX, int offsetY, uint32_t& pixel) {
        return pixels.readSnapshot(from.left + offsetX, from.top + offsetY, pixel);
    };
    for (int y = area.top; y < area.bottom; ++y) {
        const Between row = between(y - target.top, target.height(), from.height(), mirrorY);
        canvas_.forEachPiece(y, area.left, area.right, [&](uint32_t* out, int x, int count) {
            for (int i = 0; i < count; ++i) {
                const Between& column = columns[size_t(x + i - area.left)];
                uint32_t topLeft = 0;
                if (!read(column.first, row.first, topLeft))
                    continue;
                uint32_t topRight = topLeft;
                uint32_t bottomLeft = topLeft;
                read(column.second, row.first, topRight);
                read(column.first, row.second, bottomLeft);
                uint32_t bottomRight = bottomLeft;
                read(column.second, row.second, bottomRight);
                out[i] = mixPixels(topLeft, topRight, bottomLeft, bottomRight, column.fraction,
                                   row.fraction);
            }
        });
    }
}

bool DrawContext::scroll(Point delta, const std::optional<Rect>& scrollArea,
                         const std::optional<Rect>& clipArea, Rect* exposed) {
    if (exposed)
        *exposed = {};
    if (!hasPixels())
        return false;
    const Rect area = scrollArea ? toDevice(*scrollArea) : Rect::fromOriginSize({}, deviceSize_);
    const Rect limit = clipArea ? toDevice(*clipArea) : canvas_.clipBounds();
    // Nothing moves further than a surface is wide; the limit keeps the sums
    // below in range.
    constexpr int kFarthest = 1 << 16;
    const Point rawDelta = toDevice(delta) - toDevice(Point{0, 0});
    const Point deviceDelta{std::clamp(rawDelta.x, -kFarthest, kFarthest),
                            std::clamp(rawDelta.y, -kFarthest, kFarthest)};
    const Rect moved = area.offset(deviceDelta).intersect(limit);

    // What receives a pixel: the moved area where the source could show one.
    Region received = canvas_.visibleRegion();
    received.offset(deviceDelta);
    received.intersect(moved);
    received.intersect(canvas_.visibleRegion());
    if (!moved.isEmpty()) {
        const Rect sourceRect = moved.offset({-deviceDelta.x, -deviceDelta.y});
        SourcePixels pixels(view_, deviceOffset_, canvas_, sourceRect, true);
        for (int y = moved.top; y < moved.bottom; ++y) {
            pixels.selectRow(y - deviceDelta.y);
            canvas_.forEachPiece(y, moved.left, moved.right, [&](uint32_t* out, int x, int count) {
                for (int i = 0; i < count; ++i) {
                    uint32_t sourcePixel = 0;
                    if (pixels.read(x + i - deviceDelta.x, sourcePixel))
                        out[i] = sourcePixel;
                }
            });
        }
    }

    // The rest of the scrolled area inside the limit needs painting anew.
    Region uncovered(area.intersect(limit));
    for (const Rect& part : received.rects())
        uncovered.subtract(part);
    if (exposed && !uncovered.isEmpty()) {
        const Rect bounds = uncovered.bounds();
        const Point a = toLogical(bounds.origin());
        const Point b = toLogical(Point{bounds.right, bounds.bottom});
        *exposed = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    return true;
}

} // namespace quill
