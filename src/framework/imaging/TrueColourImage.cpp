/*
 * Builds and owns 24-bit pictures with rows stored bottom row first, padded to ImageView's stride,
 * and hands them out as ImageViews. FromView copies true-colour bytes as they are, and expands
 * palette indices to blue, green and red.
 */
#include "framework/imaging/TrueColourImage.h"

#include <algorithm>

namespace quill::imaging {

TrueColourImage::TrueColourImage(int width, int height)
    : width_(width), height_(height), stride_(int(ImageView::StrideFor(width, 24))),
      pixels_(size_t(stride_) * size_t(height), 0) {}

TrueColourImage TrueColourImage::FromView(const ImageView& image) {
    TrueColourImage copy(image.width, image.height);
    if (!image.HasPalette()) {
        // A 24-bit source already has the same layout, so its bytes are copied in one go.
        std::copy_n(image.pixels.begin(), copy.pixels_.size(), copy.pixels_.begin());
        return copy;
    }
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* from = image.RowFromTop(y);
        uint8_t* to = copy.RowFromTop(y);
        for (int x = 0; x < image.width; ++x, to += 3) {
            const PaletteEntry colour = image.Colour(image.IndexAt(from, x));
            to[0] = colour.blue;
            to[1] = colour.green;
            to[2] = colour.red;
        }
    }
    return copy;
}

ImageView TrueColourImage::View() const {
    return ImageView{width_, height_, 24, pixels_, {}};
}

uint8_t* TrueColourImage::RowFromTop(int y) {
    // Row y from the top is stored row height - 1 - y. For example, with height 4, row 0 starts at
    // 3 × stride.
    return pixels_.data() + size_t(height_ - 1 - y) * size_t(stride_);
}

} // namespace quill::imaging
