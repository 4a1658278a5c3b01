#include "platform/gdi/KDIBDraw.h"

#include "base/KDIB.h"
#include "platform/Surface.h"
#include "platform/gdi/KDC.h"

#include <memory>

namespace {

// A memory context over the surface's pixels. Surfaces of 32 bits are
// drawn from in place; the others are converted into a copy of the part
// the source rectangle covers, placed so that surface coordinates still
// apply.
class SourceContext {
public:
    SourceContext(const KDIB& dib, const KRect& sourceRect)
        : context_(quill::ContextKind::Memory) {
        if (dib.BitsPerPixel() == 32) {
            // Only read: the view is writable because bitmaps are.
            select(quill::PixelView::of(const_cast<KDIB&>(dib)), {0, 0});
            return;
        }
        const quill::Rect part =
            quill::Rect{sourceRect.left, sourceRect.top, sourceRect.right, sourceRect.bottom}.intersect(
                {0, 0, dib.Width(), dib.Height()});
        if (part.isEmpty())
            return;
        copy_ = quill::Surface(part.width(), part.height());
        for (int y = 0; y < part.height(); ++y) {
            auto row = copy_.row(y);
            for (int x = 0; x < part.width(); ++x)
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

    quill::DrawContext context_;
    quill::Surface copy_;
    std::shared_ptr<quill::BitmapObject> bitmap_;
    bool ready_ = false;
};

} // namespace

bool Draw(const KDIB& dib, KDC& dc, int x, int y, const KRect& sourceRect) {
    return StretchDraw(dib, dc, {x, y, x + sourceRect.Width(), y + sourceRect.Height()},
                       sourceRect);
}

bool StretchDraw(const KDIB& dib, KDC& dc, const KRect& destination, const KRect& sourceRect) {
    if (!dc.Context() || !dib.IsValid() || sourceRect.IsEmpty() || destination.IsEmpty())
        return false;
    const SourceContext source(dib, sourceRect);
    if (!source.isReady())
        return false;
    return dc.StretchBlt(destination.left, destination.top, destination.Width(),
                         destination.Height(), source.context(),
                         {sourceRect.left, sourceRect.top, sourceRect.right, sourceRect.bottom});
}
