#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace quill {

// The entries of a palette as colour words 0x00BBGGRR. Contexts resolve
// palette-index colours (0x01000000 + n) through one of these.
class PaletteTable {
public:
    // Entries 1 to kMaxEntries are allowed.
    static constexpr int kMaxEntries = 65536;

    explicit PaletteTable(int entries);

    [[nodiscard]] int count() const { return int(entries_.size()); }
    // The colour of entry 0 <= index < count(); black outside.
    [[nodiscard]] uint32_t entry(int index) const;
    // False outside the table.
    bool setEntry(int index, uint32_t colour);

private:
    std::vector<uint32_t> entries_;
};

// The process palette: 256 entries, the 16 display colours and then grey
// levels, as in the colour table of a new 256-colour pixel surface. Built on
// first use; the library's theme colours are set into it at start-up.
std::shared_ptr<PaletteTable> processPalette();

} // namespace quill
