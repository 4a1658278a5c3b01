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
struct ImageResource {
    Size size;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, rows top-down
};

// Registers (or replaces) an image; false when the pixel count does not
// match the size or the size is empty.
bool registerImageResource(std::string_view name, Size size, std::span<const uint32_t> pixels);
// The image of that name (names compare exactly), or null.
[[nodiscard]] const ImageResource* findImageResource(std::string_view name);

} // namespace quill
