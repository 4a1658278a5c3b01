#pragma once

#include "raster/FrameTarget.h"

#include <cstdint>
#include <span>

// The last step of drawing labels nearest first: the pixels each label
// claimed (see LabelCoverage), tested against the depth buffer and written
// where the label wins.
//
// Ranks are read, to settle ties, but not written: each pixel is claimed by
// one label only, and the labels are the last fragments of their pass, so
// what is drawn over them later comes from later passes, whose ranks lie
// above every rank of this one, whichever rank is stored.
namespace quill::labelruns {

// What a label draws with: its depth, its drawing rank and its pixel word.
struct Owner {
    float w;
    int32_t rank;
    uint32_t pixel;
};

// Pixels of one row that a label claimed: bit i for column x + i, every set
// bit inside the frame.
struct Run {
    uint64_t bits;
    int32_t x;
    int32_t y;
    uint32_t owner; // index into the owners
};

// Writes each run's pixels where its owner wins: w greater than the stored
// one, or equal with a rank not below the stored one (and then stores w too).
void draw(std::span<const Run> runs, std::span<const Owner> owners, const FrameTarget& target);
// The same over a depth buffer that is all 0.0 outside the runs, for owners
// of positive w: every pixel of a run is won, without reading the buffer.
void drawOverClear(std::span<const Run> runs, std::span<const Owner> owners,
                   const FrameTarget& target);

} // namespace quill::labelruns
