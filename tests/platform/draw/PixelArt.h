#pragma once

#include "platform/Surface.h"

#include <map>
#include <string>

namespace quill::test {

// Pixels of the colours the tests use (0x00RRGGBB, as surfaces hold them).
constexpr uint32_t kWhitePixel = 0xFFFFFF;
constexpr uint32_t kBlackPixel = 0x000000;
constexpr uint32_t kRedPixel = 0xFF0000;
constexpr uint32_t kBluePixel = 0x0000FF;

// A surface as text, one line per row: '.' for the background pixel, a
// letter from the legend for known pixels, '?' for anything else. Small
// pixel tests compare against such pictures, which show a failure at once.
inline std::string pixelArt(const Surface& surface, uint32_t background,
                            const std::map<uint32_t, char>& legend) {
    std::string art;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            const uint32_t pixel = surface.pixel({x, y});
            if (pixel == background) {
                art += '.';
                continue;
            }
            const auto found = legend.find(pixel);
            art += found == legend.end() ? '?' : found->second;
        }
        art += '\n';
    }
    return art;
}

// The number of pixels of a colour.
inline int countPixels(const Surface& surface, uint32_t pixel) {
    int count = 0;
    for (int y = 0; y < surface.height(); ++y)
        for (uint32_t value : surface.row(y))
            count += value == pixel;
    return count;
}

// The bounds of every pixel that is not the background.
inline Rect inkBounds(const Surface& surface, uint32_t background) {
    Rect bounds;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            if (surface.pixel({x, y}) != background)
                bounds = bounds.unite({x, y, x + 1, y + 1});
    return bounds;
}

} // namespace quill::test
