#pragma once

#include "raster/FloatColour.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// What the edge walk records on one row of a triangle: the outermost x on
// either side, the inverse screen depth there and, for smooth triangles, the
// colour divided by the screen depth there.
struct KSpanEntry {
    float leftX = 0.0f;
    float rightX = 0.0f;
    float leftW = 0.0f;
    float rightW = 0.0f;
    quill::FloatColour leftColour;
    quill::FloatColour rightColour;
};

// One span entry and one "used" flag per surface row, and the row range of
// the triangle being filled.
//
// The table has one row more than the surface: the row range may end one
// past the last row (the row below a triangle that reaches the bottom of the
// viewport), and that row is cleared like the others.
class KSpanTable {
public:
    // False (and an empty table) when height is not positive or the
    // allocation fails.
    [[nodiscard]] bool Create(int height);

    // Rows 0 .. RowCount() - 1 exist; RowCount() is the surface height + 1.
    [[nodiscard]] int RowCount() const { return int(entries_.size()); }
    [[nodiscard]] bool HasRow(int row) const { return row >= 0 && row < RowCount(); }

    [[nodiscard]] KSpanEntry& Entry(int row) { return entries_[size_t(row)]; }
    [[nodiscard]] bool IsUsed(int row) const { return used_[size_t(row)] != 0; }
    // Marks rows first..last (inclusive, limited to the table) unused.
    void ClearRows(int first, int last);

    // Records (x, w) on a row: a new row takes it as both ends; otherwise it
    // replaces the left end when x is further left, or else the right end
    // when x is further right. Rows outside the table are ignored.
    void Record(int row, float x, float w);
    // Record with the colour attribute moving together with its end.
    void Record(int row, float x, float w, const quill::FloatColour& colour);

    int firstRow = 0;
    int lastRow = 0;

private:
    std::vector<KSpanEntry> entries_;
    std::vector<uint8_t> used_;
};
