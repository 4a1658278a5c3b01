#pragma once

#include <cstdint>
#include <span>

namespace quill::imaging {

// One colour-table entry in the order bitmap files store it.
struct PaletteEntry {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;
    friend constexpr bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// A picture as the encoders take it, borrowed from its owner. Rows run bottom
// up, each Stride() bytes long (the row's bytes rounded up to a multiple of
// 4), exactly as a bitmap file's body:
//
//   bits  pixel within its row
//   24    the bytes blue, green, red at byte 3x
//   8     one palette index byte
//   4     the high nibble for even x, the low nibble for odd x
//   1     bit 7 - (x mod 8) of byte x / 8
//
// Palette pictures may bring fewer than 2^bits palette entries; the missing
// ones read as black.
struct ImageView {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::span<const uint8_t> pixels;
    std::span<const PaletteEntry> palette;

    // The row length in bytes for a width and depth, or -1 when either is
    // out of range.
    static int64_t StrideFor(int width, int bitsPerPixel);

    // True when the sizes are positive, the depth is 1, 4, 8 or 24, the
    // pixel span holds every row and the palette is no longer than the depth
    // allows.
    [[nodiscard]] bool IsValid() const;
    [[nodiscard]] bool HasPalette() const { return bitsPerPixel <= 8; }
    [[nodiscard]] int Stride() const { return int(StrideFor(width, bitsPerPixel)); }
    // The row y counted from the top, 0 <= y < height.
    [[nodiscard]] const uint8_t* RowFromTop(int y) const;
    // The palette index of pixel x in a row of a palette picture.
    [[nodiscard]] uint8_t IndexAt(const uint8_t* row, int x) const;
    // Palette entry i, black beyond the palette's end.
    [[nodiscard]] PaletteEntry Colour(int index) const;
    // 2^bits for palette pictures, 0 for true colour.
    [[nodiscard]] int PaletteSize() const { return HasPalette() ? 1 << bitsPerPixel : 0; }
};

} // namespace quill::imaging
