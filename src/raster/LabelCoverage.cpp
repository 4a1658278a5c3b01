#include "raster/LabelCoverage.h"

#include <algorithm>

namespace quill {

void LabelCoverage::Reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Margin, frame, margin, and one word more: a run is read from two
    // neighbouring words.
    wordsPerRow_ = (kMargin + width_ + kMargin + 63) / 64 + 1;
    bits_.assign(size_t(wordsPerRow_) * size_t(height_), 0);
    if (height_ == 0)
        return;
    // The margins of the first row, claimed, then copied to every row.
    uint64_t* first = bits_.data();
    for (int bit = 0; bit < wordsPerRow_ * 64; ++bit)
        if (bit < kMargin || bit >= kMargin + width_)
            first[bit / 64] |= uint64_t{1} << (bit % 64);
    for (int y = 1; y < height_; ++y)
        std::copy(first, first + wordsPerRow_, bits_.data() + size_t(y) * size_t(wordsPerRow_));
}

} // namespace quill
