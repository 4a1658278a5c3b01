/*
 * Keeps, for each 8 x 8 tile of the depth buffer, the lowest stored w, and answers whether a
 * screen rectangle lies wholly behind those bounds. Create sizes the grid, rounding partial tiles
 * up; Refresh recomputes the tiles a pixel rectangle touches, with a vector path for tiles a full
 * eight pixels wide and a scalar loop for the narrower last column of tiles; Hides only reads the
 * bounds. Refresh reads rows through the buffer it is given, which must have the size passed to
 * Create.
 */
#include "raster/KDepthTiles.h"

#include "raster/KDepthBuffer.h"
#include "raster/SimdLanes.h"

#include <algorithm>

void KDepthTiles::Create(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // For a width of 20 this gives 3 columns, the last covering x 16 to 19 only.
    columns_ = (width_ + kTileSize - 1) / kTileSize;
    rows_ = (height_ + kTileSize - 1) / kTileSize;
    lowest_.assign(size_t(columns_) * size_t(rows_), 0.0f);
}

void KDepthTiles::Reset() {
    std::fill(lowest_.begin(), lowest_.end(), 0.0f);
}

void KDepthTiles::Refresh(const KDepthBuffer& depth, int left, int top, int right, int bottom) {
    // Pixel bounds are clamped to the buffer and then turned into tile indices: pixels 10 to 17
    // give tiles 1 and 2.
    left = std::max(left, 0) / kTileSize;
    top = std::max(top, 0) / kTileSize;
    right = std::min(right, width_ - 1) / kTileSize;
    bottom = std::min(bottom, height_ - 1) / kTileSize;
    for (int ty = top; ty <= bottom; ++ty) {
        const int y0 = ty * kTileSize;
        // The last row of tiles may hold fewer than eight pixel rows.
        const int y1 = std::min(y0 + kTileSize, height_);
        for (int tx = left; tx <= right; ++tx) {
            const int x0 = tx * kTileSize;
            lowest_[size_t(ty) * size_t(columns_) + size_t(tx)] =
                x0 + kTileSize <= width_
                    ? LowestOfFullWidthTile(depth, x0, y0, y1)
                    : LowestOfTile(depth, x0, std::min(x0 + kTileSize, width_), y0, y1);
        }
    }
}

namespace {

using Lanes4 = quill::simd::Float4;
using Lanes8 = quill::simd::Float8;

// The lowest of the eight columns' lowest values: the right half against
// the left, then the lanes folded by shuffles.
[[gnu::always_inline]] inline float foldLowest(Lanes4 left, Lanes4 right) {
    // The ternaries select per lane, so each step keeps the smaller of two values in every lane.
    Lanes4 lowest = right < left ? right : left;
    // Swapping the halves, then neighbouring lanes, leaves the minimum of all four lanes in lane
    // 0.
    Lanes4 swapped = __builtin_shufflevector(lowest, lowest, 2, 3, 0, 1);
    lowest = swapped < lowest ? swapped : lowest;
    swapped = __builtin_shufflevector(lowest, lowest, 1, 0, 3, 2);
    lowest = swapped < lowest ? swapped : lowest;
    return lowest[0];
}

// Rows of a tile one vector of eight wide: column minimums first, across
// rows, then folded as the two halves would be.
[[gnu::target("avx2")]] float lowestOfRowsAvx2(const float* first, size_t stride, int rows) {
    Lanes8 lowest = quill::simd::load<Lanes8>(first);
    for (int y = 1; y < rows; ++y) {
        const Lanes8 row = quill::simd::load<Lanes8>(first + size_t(y) * stride);
        lowest = row < lowest ? row : lowest;
    }
    return foldLowest(__builtin_shufflevector(lowest, lowest, 0, 1, 2, 3),
                      __builtin_shufflevector(lowest, lowest, 4, 5, 6, 7));
}

// The same two vectors of four wide.
float lowestOfRows(const float* first, size_t stride, int rows) {
    Lanes4 left = quill::simd::load<Lanes4>(first);
    Lanes4 right = quill::simd::load<Lanes4>(first + 4);
    for (int y = 1; y < rows; ++y) {
        const float* row = first + size_t(y) * stride;
        const Lanes4 rowLeft = quill::simd::load<Lanes4>(row);
        const Lanes4 rowRight = quill::simd::load<Lanes4>(row + 4);
        left = rowLeft < left ? rowLeft : left;
        right = rowRight < right ? rowRight : right;
    }
    return foldLowest(left, right);
}

} // namespace

float KDepthTiles::LowestOfFullWidthTile(const KDepthBuffer& depth, int x0, int y0, int y1) {
    static_assert(kTileSize == 8);
    // Rows lie one after the other, Width() floats apart.
    const float* first = depth.Row(y0) + x0;
    const auto stride = size_t(depth.Width());
    // Both paths read eight floats of each row, which the full-width check in Refresh keeps inside
    // the row.
    if (quill::simd::HasAvx2())
        return lowestOfRowsAvx2(first, stride, y1 - y0);
    return lowestOfRows(first, stride, y1 - y0);
}

float KDepthTiles::LowestOfTile(const KDepthBuffer& depth, int x0, int x1, int y0, int y1) {
    // Starting from the tile's first value means the scan needs no sentinel.
    float result = depth.Row(y0)[x0];
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            result = depth.Row(y)[x] < result ? depth.Row(y)[x] : result;
    return result;
}

void KDepthTiles::RefreshAll(const KDepthBuffer& depth) {
    Refresh(depth, 0, 0, width_ - 1, height_ - 1);
}

bool KDepthTiles::Hides(int left, int top, int right, int bottom, float wMax) const {
    left = std::max(left, 0) / kTileSize;
    top = std::max(top, 0) / kTileSize;
    right = std::min(right, width_ - 1) / kTileSize;
    bottom = std::min(bottom, height_ - 1) / kTileSize;
    for (int ty = top; ty <= bottom; ++ty) {
        const float* row = lowest_.data() + size_t(ty) * size_t(columns_);
        // A bound equal to wMax, or a NaN bound, does not hide; tiles still at 0.0 hide nothing
        // with a non-negative wMax.
        for (int tx = left; tx <= right; ++tx)
            if (!(row[tx] > wMax))
                return false;
    }
    return true;
}
