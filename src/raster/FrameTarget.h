#pragma once

#include <cstddef>
#include <cstdint>

namespace quill {

// Where the vector loops draw: the depth buffer (rows top-down, with room
// after the last row for a block of eight lanes), the drawing ranks beside
// it, and the pixels (rows bottom-up), all `width` wide.
struct FrameTarget {
    float* depth = nullptr;
    int32_t* ranks = nullptr;
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;

    // Row y, 0 <= y < height, counted from the top.
    [[nodiscard]] float* DepthRow(int y) const { return depth + RowStart(y); }
    [[nodiscard]] int32_t* RankRow(int y) const { return ranks + RowStart(y); }
    [[nodiscard]] uint32_t* PixelRow(int y) const { return pixels + RowStart(height - 1 - y); }

private:
    [[nodiscard]] size_t RowStart(int row) const { return size_t(row) * size_t(width); }
};

} // namespace quill
