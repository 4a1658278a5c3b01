/*
 * Stores palette colours in a fixed-size vector with bounds-checked access, and builds the shared
 * process palette once from the default colour table.
 */
#include "platform/draw/PaletteTable.h"

#include "base/KColourTable.h"

#include <algorithm>

namespace quill {

// Out-of-range sizes are clamped: -5 gives an empty table, 100000 gives 65536 entries, all black.
PaletteTable::PaletteTable(int entries)
    : entries_(size_t(std::clamp(entries, 0, kMaxEntries)), 0) {}

uint32_t PaletteTable::entry(int index) const {
    if (index < 0 || index >= count())
        return 0;
    return entries_[size_t(index)];
}

bool PaletteTable::setEntry(int index, uint32_t colour) {
    if (index < 0 || index >= count())
        return false;
    // Clearing the top byte means a palette-index word stored here reads back as a plain colour.
    entries_[size_t(index)] = colour & 0x00FFFFFF;
    return true;
}

std::shared_ptr<PaletteTable> processPalette() {
    // Built once, on the first call, and shared by every caller, so changed entries are seen by
    // all.
    static const std::shared_ptr<PaletteTable> palette = [] {
        const auto defaults = DefaultColourTable(256);
        auto table = std::make_shared<PaletteTable>(int(defaults.size()));
        for (size_t i = 0; i < defaults.size(); ++i)
            table->setEntry(int(i), ColourOf(defaults[i]));
        return table;
    }();
    return palette;
}

} // namespace quill
