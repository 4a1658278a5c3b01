/*
 * Builds bitmaps three ways. create allocates its own zeroed pixels and points the view at them.
 * createScaled does the same and then records a device scale. borrow only points the view at
 * pixels owned elsewhere. toPattern copies whatever the view shows into a new pattern image.
 */
#include "platform/draw/DrawObject.h"

#include <new>

namespace quill {

std::shared_ptr<BitmapObject> BitmapObject::create(Size size, bool monochrome, bool stock) {
    // The product is taken as long long so that two in-range sides such as 16384 x 16384
    // (268,435,456 pixels) cannot overflow int; that total is above kMaxPixels (67,108,864), so it
    // is refused.
    if (size.width <= 0 || size.height <= 0 || size.width > kMaxDimension ||
        size.height > kMaxDimension || (long long)size.width * size.height > kMaxPixels)
        return nullptr;
    std::shared_ptr<BitmapObject> bitmap(new (std::nothrow) BitmapObject(stock));
    if (!bitmap)
        return nullptr;
    try {
        bitmap->pixels_.assign(size_t(size.width) * size_t(size.height), 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // The row step equals the width, so rows run top-down in the owned buffer; the vector is never
    // resized afterwards, so data() stays put.
    bitmap->view_ = {bitmap->pixels_.data(), size.width, size.height, size.width};
    bitmap->monochrome_ = monochrome;
    return bitmap;
}

std::shared_ptr<BitmapObject> BitmapObject::createScaled(Size size, int scale) {
    if (scale < 1)
        return nullptr;
    auto bitmap = create(size, false, false);
    if (bitmap)
        bitmap->scale_ = scale;
    return bitmap;
}

std::shared_ptr<BitmapObject> BitmapObject::borrow(PixelView view, int scale) {
    if (view.isEmpty() || scale < 1)
        return nullptr;
    // A borrowed bitmap leaves pixels_ empty and is never monochrome.
    std::shared_ptr<BitmapObject> bitmap(new (std::nothrow) BitmapObject(false));
    if (bitmap) {
        bitmap->view_ = view;
        bitmap->scale_ = scale;
    }
    return bitmap;
}

std::shared_ptr<const PatternImage> BitmapObject::toPattern() const {
    auto pattern = std::make_shared<PatternImage>();
    pattern->width = view_.width;
    pattern->height = view_.height;
    pattern->monochrome = monochrome_;
    pattern->pixels.reserve(size_t(view_.width) * size_t(view_.height));
    // Rows are copied one at a time through row(), so a bottom-up view with a negative row step
    // still gives a top-down pattern.
    for (int y = 0; y < view_.height; ++y) {
        const uint32_t* row = view_.row(y);
        pattern->pixels.insert(pattern->pixels.end(), row, row + view_.width);
    }
    return pattern;
}

} // namespace quill
