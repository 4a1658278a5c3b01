#include "raster/KDepthTiles.h"

#include "raster/KDepthBuffer.h"

#include <algorithm>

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
            const int x1 = std::min(x0 + kTileSize, width_);
            // Column-wise first, so that the inner loop is one vector wide.
            float columns[kTileSize]{};
            const int width = x1 - x0;
            for (int x = 0; x < width; ++x)
                columns[x] = depth.Row(y0)[x0 + x];
            for (int y = y0 + 1; y < y1; ++y) {
                const float* row = depth.Row(y) + x0;
                for (int x = 0; x < width; ++x)
                    columns[x] = row[x] < columns[x] ? row[x] : columns[x];
            }
            float lowest = columns[0];
            for (int x = 1; x < width; ++x)
                lowest = columns[x] < lowest ? columns[x] : lowest;
            lowest_[size_t(ty) * size_t(columns_) + size_t(tx)] = lowest;
        }
    }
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
