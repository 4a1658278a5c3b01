#include "platform/draw/PixelView.h"

#include "base/KDIB.h"
#include "platform/Surface.h"

namespace quill {

PixelView PixelView::of(Surface& surface) {
    if (surface.width() <= 0 || surface.height() <= 0)
        return {};
    return {surface.data(), surface.width(), surface.height(), surface.width()};
}

PixelView PixelView::of(KDIB& dib) {
    if (dib.BitsPerPixel() != 32 || dib.Width() <= 0 || dib.Height() <= 0)
        return {};
    // A 32-bit row is exactly width words, so the stride is a whole number of
    // pixels; rows run bottom-up, so going down a row goes back in memory.
    return {reinterpret_cast<uint32_t*>(dib.Row(0)), dib.Width(), dib.Height(),
            -ptrdiff_t(dib.Stride() / 4)};
}

} // namespace quill
