#pragma once

#include "platform/draw/DrawObject.h"

#include <cstdint>

namespace quill {

// Whether a pixel of a monochrome image counts as white (set).
constexpr bool isLightPixel(uint32_t pixel) {
    const uint32_t red = (pixel >> 16) & 0xFF;
    const uint32_t green = (pixel >> 8) & 0xFF;
    const uint32_t blue = pixel & 0xFF;
    return red * 299 + green * 587 + blue * 114 >= 128 * 1000;
}

// A brush made ready for one drawing call: the pixel each device position
// gets. Patterns are tiled from the device's origin, so neighbouring fills
// continue each other; at a device scale above 1 each pattern pixel covers
// scale x scale device pixels, as it covers one framework pixel.
struct BrushPaint {
    enum class Kind : uint8_t { None, Solid, Pattern };

    Kind kind = Kind::None;
    uint32_t pixel = 0;
    const PatternImage* pattern = nullptr;
    // Monochrome patterns: dark pixels take darkPixel, light ones lightPixel.
    uint32_t darkPixel = 0;
    uint32_t lightPixel = 0;
    int scale = 1;

    [[nodiscard]] bool isNone() const { return kind == Kind::None; }

    [[nodiscard]] uint32_t at(int deviceX, int deviceY) const {
        if (kind != Kind::Pattern)
            return pixel;
        const int x = wrap(toFramework(deviceX), pattern->width);
        const int y = wrap(toFramework(deviceY), pattern->height);
        const uint32_t value = pattern->pixels[size_t(y) * size_t(pattern->width) + size_t(x)];
        if (!pattern->monochrome)
            return value;
        return isLightPixel(value) ? lightPixel : darkPixel;
    }

private:
    [[nodiscard]] int toFramework(int device) const {
        return device >= 0 ? device / scale : -((-device + scale - 1) / scale);
    }
    static int wrap(int value, int period) { return ((value % period) + period) % period; }
};

} // namespace quill
