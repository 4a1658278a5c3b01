#pragma once

#include <cstdint>
#include <memory>

class KDC;

namespace quill {
class PaletteTable;
}

// A palette: a table of colours that palette-index colour words
// (0x01000000 + n) name. The process palette (Process) has 256 entries, the
// 16 display colours and then grey levels; contexts resolve palette indices
// through it unless another palette is selected into them.
//
// Creating with a count outside 1 to 65536 writes error 8208, setting an
// entry outside the table error 8209 (kpalette).
class KPalette {
public:
    KPalette() = default;
    KPalette(const KPalette&) = delete;
    KPalette& operator=(const KPalette&) = delete;

    // The process palette's wrapper (borrowed: it lives for the whole run).
    [[nodiscard]] static KPalette& Process();

    // A palette of n entries, all black.
    [[nodiscard]] bool Create(int entries);
    void Release();
    bool SetEntry(int index, uint32_t colour);
    [[nodiscard]] uint32_t Entry(int index) const;
    [[nodiscard]] int Count() const;
    [[nodiscard]] bool IsValid() const { return table_ != nullptr; }

    // Selects the palette into the context and realises it; the number of
    // entries realised (0 without a palette or context).
    int Select(KDC& dc);

private:
    explicit KPalette(std::shared_ptr<quill::PaletteTable> table) : table_(std::move(table)) {}

    std::shared_ptr<quill::PaletteTable> table_;
};
