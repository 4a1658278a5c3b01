#pragma once

#include "base/Geometry.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quill {

// The images shipped with the program (what a resource section holds on
// other systems): the application registers each one by name at start-up,
// and bitmaps are loaded from them by that name.
//
// An image may come in more than one device scale: the plain one (scale 1)
// and larger ones drawn for dense screens (scale 2 holds twice as many
// pixels each way). Bitmaps take the one made for the screen's scale.
struct ImageResource {
    Size size;                    // in pixels
    std::vector<uint32_t> pixels; // 0x00RRGGBB, rows top-down
    int scale = 1;
};

// Registers (or replaces) the image of a name at a device scale (1 to 3);
// false when the pixel count does not match the size, the size is empty or
// the scale out of range.
bool registerImageResource(std::string_view name, Size size, std::span<const uint32_t> pixels,
                           int scale = 1);
// The plain image of that name (names compare exactly), or null.
[[nodiscard]] const ImageResource* findImageResource(std::string_view name);
// The image of that name made for the scale; else the plain one; else the
// one of the nearest scale; null when the name is unknown.
[[nodiscard]] const ImageResource* findImageResource(std::string_view name, int scale);

} // namespace quill
