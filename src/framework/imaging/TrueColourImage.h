#pragma once

#include "framework/imaging/ImageView.h"

#include <cstdint>
#include <vector>

namespace quill::imaging {

// An owned 24-bit picture laid out as ImageView describes, for formats that
// need true colour from a palette picture, or a scaled copy.
class TrueColourImage {
public:
    // A black picture; width and height must be positive. Throws
    // std::bad_alloc when the pixels do not fit in memory.
    TrueColourImage(int width, int height);

    // The picture's colours as true colour (a copy for 24-bit pictures).
    static TrueColourImage FromView(const ImageView& image);

    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    [[nodiscard]] ImageView View() const;
    // The row y counted from the top, 0 <= y < Height().
    [[nodiscard]] uint8_t* RowFromTop(int y);

private:
    int width_;
    int height_;
    int stride_;
    std::vector<uint8_t> pixels_;
};

} // namespace quill::imaging
