#pragma once

#include "base/Geometry.h"
#include "platform/Region.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quill {

// A 32-bit pixel surface: rows top-down, each pixel the word 0x00RRGGBB (the
// layout of an SDL RGB888 surface), stride = width * 4 bytes. Every top-level
// window paints into one of these before it is presented.
class Surface {
public:
    Surface() = default;
    Surface(int width, int height, uint32_t fill = 0);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] Size size() const { return {width_, height_}; }
    [[nodiscard]] Rect bounds() const { return {0, 0, width_, height_}; }
    [[nodiscard]] int strideBytes() const { return width_ * 4; }

    // Row y (0 <= y < height()), or an empty span outside.
    [[nodiscard]] std::span<uint32_t> row(int y);
    [[nodiscard]] std::span<const uint32_t> row(int y) const;
    [[nodiscard]] uint32_t* data() { return pixels_.data(); }
    [[nodiscard]] const uint32_t* data() const { return pixels_.data(); }

    // The pixel at p, or 0 outside the surface.
    [[nodiscard]] uint32_t pixel(Point p) const;
    void setPixel(Point p, uint32_t colour);

    // Reallocates to a new size; the contents are kept where they overlap.
    void resize(Size size, uint32_t fill = 0);

    // Fills rect (clipped to the surface) with a 0x00RRGGBB colour.
    void fillRect(const Rect& rect, uint32_t colour);
    // Fills rect clipped to every rectangle of clip.
    void fillRect(const Rect& rect, uint32_t colour, const Region& clip);
    // Copies the part of source inside rect to the same place here.
    void copyFrom(const Surface& source, const Rect& rect);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

// The system's colour words are 0x00BBGGRR (red in the low byte); surfaces
// hold 0x00RRGGBB. These two convert between them.
constexpr uint32_t pixelFromColour(uint32_t colour) {
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}
constexpr uint32_t colourFromPixel(uint32_t pixel) {
    return pixelFromColour(pixel);
}

} // namespace quill
