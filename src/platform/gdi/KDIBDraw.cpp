#include "platform/gdi/KDIBDraw.h"

#include "base/KDIB.h"
#include "platform/Surface.h"
#include "platform/gdi/KDC.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

// A memory context over the surface's pixels. Surfaces of 32 bits are
// drawn from in place; the others are converted into a copy of the part
// the source rectangle covers, placed so that surface coordinates still
// apply.
class SourceContext {
public:
    SourceContext(const KDIB& dib, const quill::Rect& sourceRect)
        : context_(quill::ContextKind::Memory) {
        if (dib.BitsPerPixel() == 32) {
            // Only read: the view is writable because bitmaps are.
            select(quill::PixelView::of(const_cast<KDIB&>(dib)), {0, 0});
            return;
        }
        const quill::Rect part =
            quill::Rect{sourceRect.left, sourceRect.top, sourceRect.right, sourceRect.bottom}
                .intersect({0, 0, dib.Width(), dib.Height()});
        if (part.isEmpty())
            return;
        // A surface has a largest size; the copy covers what it can hold.
        copy_ = quill::Surface(part.width(), part.height());
        for (int y = 0; y < copy_.height(); ++y) {
            auto row = copy_.row(y);
            for (int x = 0; x < copy_.width(); ++x)
                row[size_t(x)] = quill::pixelFromColour(dib.GetColour(part.left + x, part.top + y));
        }
        select(quill::PixelView::of(copy_), part.origin());
    }

    [[nodiscard]] bool isReady() const { return ready_; }
    [[nodiscard]] const quill::DrawContext& context() const { return context_; }

private:
    void select(quill::PixelView view, quill::Point viewOrigin) {
        bitmap_ = quill::BitmapObject::borrow(view);
        if (!bitmap_ || !context_.select(bitmap_))
            return;
        // The copy's (0, 0) stands for the surface's viewOrigin.
        context_.setWindowOrigin(viewOrigin);
        ready_ = true;
    }

    // The pixels outlive the bitmap over them, which outlives the context.
    quill::Surface copy_;
    std::shared_ptr<quill::BitmapObject> bitmap_;
    quill::DrawContext context_;
    bool ready_ = false;
};

// right - left and the like, without overflow for any coordinates.
int extent(int from, int to) {
    return int(std::clamp<long long>((long long)to - from, INT32_MIN, INT32_MAX));
}

} // namespace

bool Draw(const KDIB& dib, KDC& dc, int x, int y, const quill::Rect& sourceRect) {
    const auto reach = [](int from, int length) {
        return int(std::clamp<long long>((long long)from + length, INT32_MIN, INT32_MAX));
    };
    const int width = extent(sourceRect.left, sourceRect.right);
    const int height = extent(sourceRect.top, sourceRect.bottom);
    return StretchDraw(dib, dc, {x, y, reach(x, width), reach(y, height)}, sourceRect);
}

bool DrawPixels(const KDIB& dib, KDC& dc, int x, int y, const quill::Rect& sourceRect) {
    if (!dc.Context() || !dib.IsValid() || sourceRect.isEmpty())
        return false;
    const SourceContext source(dib, sourceRect);
    if (!source.isReady())
        return false;
    return dc.CopyPixels(x, y, source.context(), sourceRect);
}

bool StretchDraw(const KDIB& dib, KDC& dc, const quill::Rect& destination,
                 const quill::Rect& sourceRect) {
    if (!dc.Context() || !dib.IsValid() || sourceRect.isEmpty() || destination.isEmpty())
        return false;
    const SourceContext source(dib, sourceRect);
    if (!source.isReady())
        return false;
    return dc.StretchBlt(destination.left, destination.top,
                         extent(destination.left, destination.right),
                         extent(destination.top, destination.bottom), source.context(),
                         {sourceRect.left, sourceRect.top, sourceRect.right, sourceRect.bottom});
}
