/*
 * Rasterises shapes into the context's canvas in device pixels. Each public call (setPixel,
 * lineTo, rectangle, ellipse, polygon, patBlt and the rest) maps its logical coordinates with
 * toDevice, then breaks the shape into horizontal spans. Every span goes through fillDeviceSpan or
 * canvas_.forEachPiece, so only the pieces the canvas hands back are written. A pen is drawn one
 * of three ways: single-pixel plotting, a band one framework pixel wide at device scales above 1,
 * or round stamps for wide pens. Filled shapes paint the interior inset by the pen width and then
 * the ring around it, so fill and outline never cover the same pixel.
 */
#include "platform/Surface.h"
#include "platform/draw/BrushPaint.h"
#include "platform/draw/DrawContext.h"
#include "platform/draw/ShapeSpans.h"

#include <algorithm>

namespace quill {
namespace {

// The low 24 bits of a pixel: XOR with this flips all three colour channels and leaves the top
// byte as it was.
constexpr uint32_t kAllBits = 0x00FFFFFF;

// Moves each edge inward by `by`; a negative value grows the rectangle, which the line code uses
// to widen the clip reach.
Rect inset(const Rect& box, int by) {
    return {box.left + by, box.top + by, box.right - by, box.bottom - by};
}

// Floor division for a positive divisor: -1 / 2 gives -1 here, where C++ truncation gives 0.
// Checkerboard cells therefore stay the same width on both sides of zero.
int divideDown(int value, int divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

BrushPaint solidPaint(uint32_t pixel) {
    BrushPaint paint;
    paint.kind = BrushPaint::Kind::Solid;
    paint.pixel = pixel;
    return paint;
}

// The part of a row inside a rectangle or the ellipse filling it.
RowSpan shapeRowSpan(const Rect& box, int y, bool elliptic) {
    // Rows outside the box, or an empty box, give an empty span, so callers can take the inner
    // shape away from the outer one without range checks.
    if (box.isEmpty() || y < box.top || y >= box.bottom)
        return {};
    return elliptic ? ellipseRowSpan(box, y) : RowSpan{box.left, box.right};
}

} // namespace

// Solid paint fills each piece with a single fill_n. Any other paint is looked up per pixel at
// device coordinates, so a pattern lines up across separate calls.
void DrawContext::fillDeviceSpan(int y, int left, int right, const BrushPaint& paint) {
    if (paint.isNone())
        return;
    canvas_.forEachPiece(y, left, right, [&paint, y](uint32_t* pixels, int x, int count) {
        if (paint.kind == BrushPaint::Kind::Solid) {
            std::fill_n(pixels, count, paint.pixel);
            return;
        }
        for (int i = 0; i < count; ++i)
            pixels[i] = paint.at(x + i, y);
    });
}

void DrawContext::fillDeviceRect(const Rect& device, const BrushPaint& paint) {
    if (paint.isNone())
        return;
    // Rows are clipped first, so a huge rectangle costs only the rows inside the clip bounds.
    const Rect area = device.intersect(canvas_.clipBounds());
    for (int y = area.top; y < area.bottom; ++y)
        fillDeviceSpan(y, area.left, area.right, paint);
}

// The write goes through forEachPiece like any span, rather than indexing the canvas directly.
void DrawContext::plotDevice(Point device, uint32_t pixel) {
    canvas_.forEachPiece(device.y, device.x, device.x + 1,
                         [pixel](uint32_t* pixels, int, int) { *pixels = pixel; });
}

// A round pen tip of the width centred on the point.
void DrawContext::stampDevice(Point device, int width, uint32_t pixel) {
    // For example, width 5 at (10,10) covers columns 8 to 12, centred. Width 4 covers columns 8 to
    // 11: two pixels before the centre and one after.
    const Rect tip{device.x - width / 2, device.y - width / 2, device.x - width / 2 + width,
                   device.y - width / 2 + width};
    BrushPaint paint;
    paint.kind = BrushPaint::Kind::Solid;
    paint.pixel = pixel;
    for (int y = tip.top; y < tip.bottom; ++y) {
        const RowSpan span = ellipseRowSpan(tip, y);
        fillDeviceSpan(y, span.left, span.right, paint);
    }
}

// A thin pen is one framework pixel wide, whatever the map mode.
int DrawContext::penWidthInPixels(const PenObject& pen) const {
    // Widths 0 and 1 become scale_ device pixels (2 at scale 2). Other widths are mapped and
    // clamped to 1..1024, so a width that rounds to 0, or a huge one, still stamps a bounded tip.
    if (pen.width <= 1)
        return scale_;
    return std::clamp(lengthToDevice(pen.width), 1, 1024);
}

void DrawContext::lineDevice(Point from, Point to, const PenObject& pen) {
    if (pen.style == PenStyle::Null)
        return;
    const uint32_t pixel = pixelOf(pen.colour);
    const int width = penWidthInPixels(pen);
    // A width of 1 comes either from a thin pen at scale 1 or from a wide pen that maps to one
    // device pixel; either way the line is plotted pixel by pixel within the clip.
    if (width == 1) {
        walkLine(from, to, false, canvas_.clipBounds(),
                 [this, pixel](Point p) { plotDevice(p, pixel); });
        return;
    }
    if (pen.width <= 1) {
        bandLineDevice(from, to, pixel);
        return;
    }
    // Wide pens have round ends at both points, as the system draws them.
    // At a device scale above 1 the tip moves by what keeps its bounds at
    // the scale-1 bounds times the scale.
    const int shift = width / 2 - scale_ * (width / scale_ / 2);
    // The walk reaches width plus shift beyond the clip, because a tip centred just outside the
    // clip can still reach into it.
    const Rect reach = inset(canvas_.clipBounds(), -width - shift);
    walkLine(from + Point{shift, shift}, to + Point{shift, shift}, true, reach,
             [this, pixel, width](Point p) { stampDevice(p, width, pixel); });
}

// A thin pen at a device scale above 1: the line is walked in device pixels
// (so slopes stay fine) with a band one framework pixel wide across it. Its
// ends are those of the framework pixels the line joins: walking backwards
// along the longer axis starts at the far side of the first pixel.
void DrawContext::bandLineDevice(Point from, Point to, uint32_t pixel) {
    // The differences are taken in long long so far-apart ends cannot overflow. Ties count as
    // along x.
    const bool alongX =
        std::llabs((long long)to.x - from.x) >= std::llabs((long long)to.y - from.y);
    // For example, at scale 2 a walk from x 10 to x 0 becomes 11 to 1, so it begins at the far
    // column of the framework pixel that spans 10 and 11.
    const int back = scale_ - 1;
    if (alongX && to.x < from.x) {
        from.x += back;
        to.x += back;
    } else if (!alongX && to.y < from.y) {
        from.y += back;
        to.y += back;
    }
    const BrushPaint paint = solidPaint(pixel);
    // The band can extend up to scale_ - 1 pixels past the walked point, so the reach grows by
    // scale_.
    const Rect reach = inset(canvas_.clipBounds(), -scale_);
    walkLine(from, to, false, reach, [this, alongX, &paint](Point p) {
        // A steep line gets a horizontal band scale_ wide at each step, and a shallow line gets a
        // vertical one scale_ tall, so the band always lies across the line.
        if (!alongX) {
            fillDeviceSpan(p.y, p.x, p.x + scale_, paint);
            return;
        }
        for (int row = 0; row < scale_; ++row)
            fillDeviceSpan(p.y + row, p.x, p.x + 1, paint);
    });
}

// The band of the given width along the inside edge of the rectangle or of
// the ellipse filling it.
void DrawContext::outlineDeviceRing(const Rect& box, int penWidth, uint32_t pixel, bool elliptic) {
    // Each row fills the outer span minus the inner one. Rows where the inner shape is empty are
    // filled across: these are the top and bottom bands, and every row when the pen is at least
    // half the box.
    BrushPaint paint;
    paint.kind = BrushPaint::Kind::Solid;
    paint.pixel = pixel;
    const Rect inner = inset(box, penWidth);
    const Rect rows = box.intersect(canvas_.clipBounds());
    for (int y = rows.top; y < rows.bottom; ++y) {
        const RowSpan outer = shapeRowSpan(box, y, elliptic);
        const RowSpan hole = shapeRowSpan(inner, y, elliptic);
        if (hole.isEmpty()) {
            fillDeviceSpan(y, outer.left, outer.right, paint);
            continue;
        }
        // The min and max keep both pieces inside the outer span when the hole's span extends
        // beyond it.
        fillDeviceSpan(y, outer.left, std::min(hole.left, outer.right), paint);
        fillDeviceSpan(y, std::max(hole.right, outer.left), outer.right, paint);
    }
}

void DrawContext::setPixel(Point p, uint32_t colour) {
    const Point device = toDevice(p);
    if (scale_ == 1) {
        plotDevice(device, pixelOf(colour));
        return;
    }
    // At a scale above 1, the point fills a scale_ by scale_ square starting at the mapped device
    // point.
    fillDeviceRect({device.x, device.y, device.x + scale_, device.y + scale_},
                   solidPaint(pixelOf(colour)));
}

uint32_t DrawContext::getPixel(Point p) const {
    // Only the device pixel at the mapped point is read, which is the top-left of the square
    // setPixel fills.
    return colourFromPixel(canvas_.pixelAt(toDevice(p)));
}

Point DrawContext::moveTo(Point p) {
    // Returns the previous position.
    return std::exchange(currentPosition_, p);
}

void DrawContext::lineTo(Point p) {
    if (const PenObject* current = pen())
        lineDevice(toDevice(currentPosition_), toDevice(p), *current);
    // The position moves even when no pen is selected, so the next lineTo starts from p.
    currentPosition_ = p;
}

void DrawContext::frameRect(const Rect& rect, uint32_t colour) {
    const Rect device = toDevice(rect);
    if (!device.isEmpty())
        outlineDeviceRing(device, scale_, pixelOf(colour), false);
}

void DrawContext::fillRect(const Rect& rect, const BrushObject& brush) {
    fillDeviceRect(toDevice(rect), brushPaint(&brush));
}

void DrawContext::fillRect(const Rect& rect, uint32_t colour) {
    BrushPaint paint;
    paint.kind = BrushPaint::Kind::Solid;
    paint.pixel = pixelOf(colour);
    fillDeviceRect(toDevice(rect), paint);
}

void DrawContext::rectangle(const Rect& rect) {
    const Rect device = toDevice(rect);
    if (device.isEmpty())
        return;
    const PenObject* current = pen();
    const bool outlined = current && current->style != PenStyle::Null;
    // With no pen, or a null-style pen, the width is 0 and the brush fills the whole box.
    const int width = outlined ? penWidthInPixels(*current) : 0;
    fillDeviceRect(inset(device, width), brushPaint(brush()));
    if (outlined)
        outlineDeviceRing(device, width, pixelOf(current->colour), false);
}

void DrawContext::ellipse(const Rect& rect) {
    const Rect device = toDevice(rect);
    if (device.isEmpty())
        return;
    const PenObject* current = pen();
    const bool outlined = current && current->style != PenStyle::Null;
    const int width = outlined ? penWidthInPixels(*current) : 0;
    const BrushPaint paint = brushPaint(brush());
    const Rect inside = inset(device, width);
    const Rect rows = inside.intersect(canvas_.clipBounds());
    for (int y = rows.top; y < rows.bottom; ++y) {
        const RowSpan span = ellipseRowSpan(inside, y);
        fillDeviceSpan(y, span.left, span.right, paint);
    }
    if (outlined)
        outlineDeviceRing(device, width, pixelOf(current->colour), true);
}

void DrawContext::polygon(std::span<const Point> points) {
    if (points.size() < 2)
        return;
    std::vector<Point> device;
    device.reserve(points.size());
    for (const Point& p : points)
        device.push_back(toDevice(p));
    const BrushPaint paint = brushPaint(brush());
    // A fill needs at least three points; two points draw only the outline.
    if (!paint.isNone() && device.size() >= 3) {
        const auto [low, high] = std::minmax_element(device.begin(), device.end(),
                                                     [](Point a, Point b) { return a.y < b.y; });
        const Rect clip = canvas_.clipBounds();
        const int top = std::max(low->y, clip.top);
        // The row range is the vertices' y extent clipped; the bottom is exclusive, so the row of
        // the lowest vertex is not filled.
        const int bottom = std::min(high->y, clip.bottom);
        std::vector<RowSpan> spans;
        for (int y = top; y < bottom; ++y) {
            polygonRowSpans(device, y, spans);
            for (const RowSpan& span : spans)
                fillDeviceSpan(y, span.left, span.right, paint);
        }
    }
    const PenObject* current = pen();
    if (!current)
        return;
    // The modulo adds the closing edge from the last point back to the first. With two points, the
    // same segment is drawn there and back.
    for (size_t i = 0; i < device.size(); ++i)
        lineDevice(device[i], device[(i + 1) % device.size()], *current);
}

void DrawContext::drawFocusRect(const Rect& rect) {
    const Rect device = toDevice(rect);
    if (device.isEmpty())
        return;
    // A checkerboard of framework pixels inverts every other one of the
    // edge (a band one framework pixel wide), so the dots of neighbouring
    // edges line up and a second call undoes it.
    const int band = scale_;
    const auto invertDots = [this, band](int y, int left, int right) {
        // For example, with band 2, the pixel at (3,5) is in cell (1,2); the sum 3 is odd, so it
        // is left alone.
        const int row = divideDown(y, band);
        canvas_.forEachPiece(y, left, right, [row, band](uint32_t* pixels, int x, int count) {
            for (int i = 0; i < count; ++i)
                if (((divideDown(x + i, band) + row) & 1) == 0)
                    pixels[i] ^= kAllBits;
        });
    };
    const Rect rows = device.intersect(canvas_.clipBounds());
    for (int y = rows.top; y < rows.bottom; ++y) {
        // The top and bottom bands invert across the full width; other rows invert only the two
        // side bands.
        if (y < device.top + band || y >= device.bottom - band) {
            invertDots(y, device.left, device.right);
            continue;
        }
        // When the rectangle is narrower than two bands, the side pieces are kept from
        // overlapping; otherwise a pixel would be XORed twice and come back unchanged.
        const int leftSideEnd = std::min(device.left + band, device.right);
        invertDots(y, device.left, leftSideEnd);
        invertDots(y, std::max(device.right - band, leftSideEnd), device.right);
    }
}

void DrawContext::invertRect(const Rect& rect) {
    patBlt(rect, rop::DstInvert);
}

void DrawContext::patBlt(const Rect& rect, uint32_t operation) {
    const Rect device = toDevice(rect).intersect(canvas_.clipBounds());
    if (device.isEmpty())
        return;
    const BrushPaint paint = brushPaint(brush());
    // An operation that needs a pattern does nothing when no brush paint is available.
    if (rop::usesPattern(operation) && paint.isNone())
        return;
    // PatCopy is a plain fill, with no per-pixel raster operation.
    if (operation == rop::PatCopy) {
        fillDeviceRect(device, paint);
        return;
    }
    for (int y = device.top; y < device.bottom; ++y) {
        canvas_.forEachPiece(y, device.left, device.right,
                             [&paint, operation, y](uint32_t* pixels, int x, int count) {
                                 for (int i = 0; i < count; ++i) {
                                     const uint32_t pattern =
                                         paint.isNone() ? 0 : paint.at(x + i, y);
                                     // No source takes part, so 0 is passed in its place.
                                     pixels[i] = applyRasterOp(operation, pattern, 0, pixels[i]);
                                 }
                             });
    }
}

} // namespace quill
