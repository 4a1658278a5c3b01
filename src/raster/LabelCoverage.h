#pragma once

#include "raster/LabelStamp.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quill {

// The pixels of a frame that labels have already been tested at, one bit
// each. Labels drawn nearest first (and, at equal depth, last drawn first)
// can never win a pixel an earlier one was tested at: whether it won there
// or lost to something nearer, the later label is no nearer. So only the
// unclaimed part of each row of ink needs a depth test.
class LabelCoverage {
public:
    // Every pixel of a width x height frame unclaimed.
    void Reset(int width, int height);

    // Claims the pixels of the frame that `stamp` inks when its top-left
    // corner is at (left, top), and calls takeRun(x, y, bits) with those no
    // label claimed before, a run of 64 columns at a time (bit i: column
    // x + i; runs with no such pixel are left out).
    template <typename TakeRun>
    void Claim(const LabelStamp& stamp, int left, int top, TakeRun&& takeRun);

private:
    // The pixels of `ink` (bit i: column x + i) not claimed yet in a row,
    // `at` bits in, all claimed now. The row has a word beyond the run.
    static uint64_t ClaimRun(uint64_t* row, int at, uint64_t ink) {
        uint64_t* word = row + at / 64;
        const int shift = at % 64;
        // Shifted twice, so that a shift of 0 moves nothing in from the
        // word beyond.
        const uint64_t claimed = (word[0] >> shift) | ((word[1] << 1) << (63 - shift));
        const uint64_t fresh = ink & ~claimed;
        word[0] |= fresh << shift;
        word[1] |= (fresh >> 1) >> (63 - shift);
        return fresh;
    }

    // Bits kept claimed beside each row, so that a run of 64 pixels that
    // starts or ends outside the frame needs no cutting.
    static constexpr int kMargin = 64;

    int width_ = 0;
    int height_ = 0;
    int wordsPerRow_ = 0;
    std::vector<uint64_t> bits_;
};

template <typename TakeRun>
void LabelCoverage::Claim(const LabelStamp& stamp, int left, int top, TakeRun&& takeRun) {
    const int firstRow = std::max(stamp.firstRow, -top);
    const int endRow = std::min(stamp.endRow, height_ - top);
    for (int word = 0; word < stamp.words; ++word) {
        const int start = left + 64 * word;
        if (start <= -64 || start >= width_)
            continue;
        for (int j = firstRow; j < endRow; ++j) {
            const int y = top + j;
            uint64_t* row = bits_.data() + size_t(y) * size_t(wordsPerRow_);
            const uint64_t fresh =
                ClaimRun(row, start + kMargin, stamp.rows[size_t(j)][size_t(word)]);
            if (fresh != 0)
                takeRun(start, y, fresh);
        }
    }
}

} // namespace quill
