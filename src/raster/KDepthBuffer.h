#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

// The per-pixel depth of the frame: the inverse screen depth w = 1 / zs of the
// nearest fragment written so far, rows top-down. 0.0 means nothing drawn
// (infinitely far), so the first opaque fragment at a pixel always passes
// the depth test (stored <= w).
class KDepthBuffer {
public:
    // Floats allocated after the last row, so that vector loops may read a
    // whole block of lanes at the end of any row.
    static constexpr size_t kReadPadding = 16;
    static constexpr int32_t kNoRank = INT32_MIN;

    // False (and an empty buffer) when the size is not positive or the
    // allocation fails.
    [[nodiscard]] bool Create(int width, int height);

    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    [[nodiscard]] bool Contains(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }
    // The stored w at (x, y), or 0.0 outside the buffer.
    [[nodiscard]] float Get(int x, int y) const {
        return Contains(x, y) ? values_[size_t(rowStart_[size_t(y)]) + size_t(x)] : 0.0f;
    }
    // Stores w at (x, y); nothing outside the buffer.
    void Set(int x, int y, float w) {
        untouched_ = false;
        if (Contains(x, y))
            values_[size_t(rowStart_[size_t(y)]) + size_t(x)] = w;
    }
    // The row y (0 <= y < Height()); callers check the bounds.
    [[nodiscard]] float* Row(int y) {
        untouched_ = false;
        return values_.data() + rowStart_[size_t(y)];
    }
    [[nodiscard]] const float* Row(int y) const { return values_.data() + rowStart_[size_t(y)]; }
    // Every value to 0.0, in one block fill.
    void Clear();
    // True when nothing could have changed a value since the buffer was
    // created or cleared (no row was handed out for writing since): then
    // every value is 0.0.
    [[nodiscard]] bool IsClear() const { return untouched_; }

    // Beside each w, the drawing rank of the fragment that stored it, for
    // frames drawn front to back (see KRenderer). Same layout and padding.
    [[nodiscard]] int32_t* RankRow(int y) { return ranks_.data() + rowStart_[size_t(y)]; }
    // Every rank below any object's.
    void ClearRanks();

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<float> values_;
    std::vector<int32_t> ranks_;
    std::vector<int32_t> rowStart_;
    bool untouched_ = true;
};
