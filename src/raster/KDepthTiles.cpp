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
                x0 + kTileSize <= width_ ? LowestOfFullWidthTile(depth, x0, y0, y1)
                                         : LowestOfTile(depth, x0, std::min(x0 + kTileSize, width_),
                                                        y0, y1);
        }
    }
}

// A tile a whole vector wide: column minimums first, across rows.
float KDepthTiles::LowestOfFullWidthTile(const KDepthBuffer& depth, int x0, int y0, int y1) {
    using Lanes = float __attribute__((vector_size(kTileSize * sizeof(float))));
    Lanes lowest;
    std::memcpy(&lowest, depth.Row(y0) + x0, sizeof lowest);
    for (int y = y0 + 1; y < y1; ++y) {
        Lanes row;
        std::memcpy(&row, depth.Row(y) + x0, sizeof row);
        lowest = row < lowest ? row : lowest;
    }
    float result = lowest[0];
    for (int i = 1; i < kTileSize; ++i)
        result = lowest[i] < result ? lowest[i] : result;
    return result;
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
