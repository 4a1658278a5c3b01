/*
 * Keeps, for each surface row, the leftmost and rightmost x recorded with their w and, in one
 * overload, their colour. Create sizes both arrays to the surface height plus one, ClearRows marks
 * a row range unused, and each Record call may widen one end of its row. Rows must be cleared
 * before a triangle's edges are recorded, since an unused row takes its first recorded x as both
 * ends.
 */
#include "raster/KSpanTable.h"

#include <algorithm>
#include <new>

bool KSpanTable::Create(int height) {
    entries_.clear();
    used_.clear();
    if (height <= 0)
        return false;
    try {
        entries_.resize(size_t(height) + 1);
        used_.assign(size_t(height) + 1, 0);
    } catch (const std::bad_alloc&) {
        // Both arrays are emptied together, so RowCount is 0 and HasRow rejects every row.
        entries_.clear();
        used_.clear();
        return false;
    }
    return true;
}

void KSpanTable::ClearRows(int first, int last) {
    first = std::max(first, 0);
    // With height 100, RowCount is 101, so a last of 200 becomes 100.
    last = std::min(last, RowCount() - 1);
    if (first <= last)
        std::fill(used_.begin() + first, used_.begin() + last + 1, uint8_t(0));
}

void KSpanTable::Record(int row, float x, float w) {
    if (!HasRow(row))
        return;
    KSpanEntry& entry = entries_[size_t(row)];
    // With ends 3 and 9, x = 5 or x = 9 changes nothing, while x = 2 becomes the new left end.
    if (!used_[size_t(row)]) {
        used_[size_t(row)] = 1;
        entry.leftX = entry.rightX = x;
        entry.leftW = entry.rightW = w;
    } else if (x < entry.leftX) {
        entry.leftX = x;
        entry.leftW = w;
    } else if (x > entry.rightX) {
        entry.rightX = x;
        entry.rightW = w;
    }
}

void KSpanTable::Record(int row, float x, float w, const quill::FloatColour& colour) {
    if (!HasRow(row))
        return;
    KSpanEntry& entry = entries_[size_t(row)];
    if (!used_[size_t(row)]) {
        used_[size_t(row)] = 1;
        entry.leftX = entry.rightX = x;
        entry.leftW = entry.rightW = w;
        entry.leftColour = entry.rightColour = colour;
    } else if (x < entry.leftX) {
        entry.leftX = x;
        entry.leftW = w;
        entry.leftColour = colour;
    } else if (x > entry.rightX) {
        entry.rightX = x;
        entry.rightW = w;
        entry.rightColour = colour;
    }
}
