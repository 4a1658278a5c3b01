/*
 * Sizes, clears and resets the storage of KDepthBuffer; width and height stay zero unless every
 * allocation succeeds.
 */
#include "raster/KDepthBuffer.h"

#include <algorithm>
#include <new>

bool KDepthBuffer::Create(int width, int height) {
    width_ = 0;
    height_ = 0;
    values_.clear();
    rowStart_.clear();
    if (width <= 0 || height <= 0)
        return false;
    try {
        // Ranks get the same length, padding included, so rank rows share the depth rows' offsets.
        values_.assign(size_t(width) * size_t(height) + kReadPadding, 0.0f);
        ranks_.assign(values_.size(), kNoRank);
        rowStart_.resize(size_t(height));
    } catch (const std::bad_alloc&) {
        values_.clear();
        ranks_.clear();
        rowStart_.clear();
        return false;
    }
    for (int y = 0; y < height; ++y)
        rowStart_[size_t(y)] = y * width;
    width_ = width;
    height_ = height;
    untouched_ = true;
    return true;
}

void KDepthBuffer::Clear() {
    // Ranks are left as they are; ClearRanks resets them separately.
    std::fill(values_.begin(), values_.end(), 0.0f);
    untouched_ = true;
}

void KDepthBuffer::ClearRanks() {
    std::fill(ranks_.begin(), ranks_.end(), kNoRank);
}
