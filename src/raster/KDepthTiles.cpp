#include "raster/KDepthTiles.h"

#include "raster/KDepthBuffer.h"

#include <algorithm>
#include <cstring>

void KDepthTiles::Create(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    columns_ = (width_ + kTileSize - 1) / kTileSize;
    rows_ = (height_ + kTileSize - 1) / kTileSize;
    lowest_.assign(size_t(columns_) * size_t(rows_), 0.0f);
}

void KDepthTiles::Reset() {
    std::fill(lowest_.begin(), lowest_.end(), 0.0f);
}

void KDepthTiles::Refresh(const KDepthBuffer& depth, int left, int top, int right, int bottom) {
    left = std::max(left, 0) / kTileSize;
    top = std::max(top, 0) / kTileSize;
    right = std::min(right, width_ - 1) / kTileSize;
    bottom = std::min(bottom, height_ - 1) / kTileSize;
    for (int ty = top; ty <= bottom; ++ty) {
        const int y0 = ty * kTileSize;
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

// A tile two vectors of four wide: column minimums first, across rows, then
// the lanes folded by shuffles.
float KDepthTiles::LowestOfFullWidthTile(const KDepthBuffer& depth, int x0, int y0, int y1) {
    using Lanes = float __attribute__((vector_size(4 * sizeof(float))));
    static_assert(kTileSize == 8);
    Lanes left;
    Lanes right;
    std::memcpy(&left, depth.Row(y0) + x0, sizeof left);
    std::memcpy(&right, depth.Row(y0) + x0 + 4, sizeof right);
    for (int y = y0 + 1; y < y1; ++y) {
        Lanes rowLeft;
        Lanes rowRight;
        std::memcpy(&rowLeft, depth.Row(y) + x0, sizeof rowLeft);
        std::memcpy(&rowRight, depth.Row(y) + x0 + 4, sizeof rowRight);
        left = rowLeft < left ? rowLeft : left;
        right = rowRight < right ? rowRight : right;
    }
    Lanes lowest = right < left ? right : left;
    Lanes swapped = __builtin_shufflevector(lowest, lowest, 2, 3, 0, 1);
    lowest = swapped < lowest ? swapped : lowest;
    swapped = __builtin_shufflevector(lowest, lowest, 1, 0, 3, 2);
    lowest = swapped < lowest ? swapped : lowest;
    return lowest[0];
}

float KDepthTiles::LowestOfTile(const KDepthBuffer& depth, int x0, int x1, int y0, int y1) {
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
        for (int tx = left; tx <= right; ++tx)
            if (!(row[tx] > wMax))
                return false;
    }
    return true;
}
