#include "raster/LabelStamp.h"

#include <algorithm>
#include <span>

namespace quill {

LabelStamp::LabelStamp(const LabelImage& labelImage) : image(labelImage) {
    if (!image.ink || image.inkCount <= 0)
        return;
    firstRow = kLabelSurfaceHeight;
    for (const LabelInk& dot : std::span(image.ink, size_t(image.inkCount))) {
        // The painter keeps its ink within the label surface; a dot beyond
        // it would be cut off anyway.
        if (dot.column >= kLabelSurfaceWidth || dot.row >= kLabelSurfaceHeight)
            continue;
        rows[dot.row][dot.column / 64] |= uint64_t{1} << (dot.column % 64);
        firstRow = std::min(firstRow, int(dot.row));
        endRow = std::max(endRow, int(dot.row) + 1);
        words = std::max(words, dot.column / 64 + 1);
    }
    if (endRow == 0)
        firstRow = 0;
}

} // namespace quill
