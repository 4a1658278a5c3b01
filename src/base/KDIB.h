#pragma once

#include "base/Geometry.h"
#include "base/KColourTable.h"

#include <cstdint>
#include <span>
#include <vector>

// A device-independent pixel surface: the picture the renderer draws into,
// the picture widget shows and image export encodes.
//
// The surface is one block laid out as a bitmap file's body: a 40-byte
// information header, the colour table (4 bytes per entry: blue, green, red,
// 0), then the pixel rows bottom-up, each `Stride()` bytes long. Row y counted
// from the top starts at (Height() - 1 - y) * Stride().
//
//   bits  pixel within its row
//   32    the word 0x00RRGGBB at word x
//   24    the bytes blue, green, red at byte 3x
//   16    the word 0RRRRRGGGGGBBBBB at byte 2x
//   8     one colour-table index byte
//   4     the high nibble for even x, the low nibble for odd x
//   1     bit 7 - (x mod 8) of byte x / 8
//
// Colour words passed in and out (SetPixel, GetPixel at 24 and 32 bits,
// GetColour, Fill) are 0x00BBGGRR, red in the low byte.
class KDIB {
public:
    static constexpr int kInfoHeaderSize = 40;

    KDIB() = default;
    KDIB(const KDIB& other) = default;
    KDIB& operator=(const KDIB& other) = default;
    KDIB(KDIB&& other) noexcept;
    KDIB& operator=(KDIB&& other) noexcept;
    ~KDIB() = default;

    // Discards any previous surface and makes a new one with the default
    // colour table and zeroed pixels. Bit counts other than 1, 4, 8, 16, 24
    // and 32 become 24. False when both dimensions are 0, a dimension is
    // negative or the surface would be too large.
    [[nodiscard]] bool Create(int width, int height, int bitsPerPixel);
    // A surface of the rectangle's size with the source's depth and colour
    // table, holding a copy of that rectangle of the source.
    [[nodiscard]] bool CreateFrom(const KDIB& source, const quill::Rect& sourceRect);
    void Release();

    [[nodiscard]] bool IsValid() const { return bitsPerPixel_ != 0; }
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    [[nodiscard]] int BitsPerPixel() const { return bitsPerPixel_; }
    [[nodiscard]] int ColourCount() const { return colourCount_; }
    [[nodiscard]] int Stride() const { return stride_; }
    // Bytes of pixel data: Stride() * Height().
    [[nodiscard]] int ImageSize() const { return stride_ * height_; }

    // The pixel rows, bottom row first.
    [[nodiscard]] std::span<uint8_t> Pixels();
    [[nodiscard]] std::span<const uint8_t> Pixels() const;
    // The row y counted from the top (0 <= y < Height()), or null.
    [[nodiscard]] uint8_t* Row(int y);
    [[nodiscard]] const uint8_t* Row(int y) const;
    // The 40-byte header, the colour table and the pixels, as a bitmap file
    // carries them after its 14-byte file header.
    [[nodiscard]] std::span<const uint8_t> InfoBlock() const { return block_; }

    [[nodiscard]] std::span<const KRgbQuad> ColourTable() const;
    // Sets entry 0 <= index < ColourCount(); false outside the table.
    bool SetColourTableEntry(int index, KRgbQuad entry);

    // 24 and 32 bits: the pixel as 0x00BBGGRR; 8 bits and fewer: the stored
    // index. Coordinates outside the surface are clamped to the nearest edge;
    // 0 without pixels.
    [[nodiscard]] uint32_t GetPixel(int x, int y) const;
    // GetPixel, with indices looked up in the colour table (0x00BBGGRR).
    [[nodiscard]] uint32_t GetColour(int x, int y) const;
    // 24 and 32 bits: value is 0x00BBGGRR; 8 bits and fewer: the index (at
    // 1 bit, non-zero sets the bit). Outside the surface: nothing.
    void SetPixel(int x, int y, uint32_t value);
    void Fill(uint32_t colour);
    void Clear();

    // Copies the whole source to (targetX, targetY); pixels that fall outside
    // this surface are dropped. Equal depths copy stored values; otherwise
    // colours are converted (32-bit pixels become blue, green, red bytes).
    void CopyFrom(int targetX, int targetY, const KDIB& source);
    void CopyRect(int targetX, int targetY, const KDIB& source, const quill::Rect& sourceRect);

private:
    void WriteInfoHeader();
    [[nodiscard]] size_t PixelOffset() const;
    void ClampToSurface(int& x, int& y) const;
    bool CopyRowsFast(int targetX, int targetY, const KDIB& source, const quill::Rect& sourceRect);

    std::vector<uint8_t> block_;
    int width_ = 0;
    int height_ = 0;
    int bitsPerPixel_ = 0;
    int colourCount_ = 0;
    int stride_ = 0;
};
