/*
 * Keeps a bitmap in a single byte block: a little-endian info header, then colourCount_ four-byte
 * table entries, then rows stored bottom-up, each padded to stride_. Create lays out the block and
 * writes the header and the default colour table. Row maps a top-down y to its stored row, and
 * GetPixel and SetPixel read and write each depth from it. Colours move as 0x00BBGGRR words;
 * surfaces of 8 bits or fewer hold table indices. CopyRect tries whole-row copies first and falls
 * back to a pixel-by-pixel copy.
 */
#include "base/KDIB.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace {

constexpr bool isSupportedDepth(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Writes the least significant byte first, whatever the host's byte order.
void putLittleEndian(uint8_t* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

// 0x00BBGGRR <-> 0x00RRGGBB: the same three bytes in the other order.
constexpr uint32_t swapRedBlue(uint32_t colour) {
    // For example, 0x00112233 becomes 0x00332211.
    return (colour & 0x0000FF00u) | (colour & 0xFFu) << 16 | (colour >> 16 & 0xFFu);
}

// Keeps the top five bits of each channel, red in bits 10 to 14 and blue in bits 0 to 4; white
// gives 0x7FFF.
constexpr uint16_t packRgb555(uint32_t colour) {
    const uint32_t red = colour & 0xFF, green = colour >> 8 & 0xFF, blue = colour >> 16 & 0xFF;
    return uint16_t((red >> 3) << 10 | (green >> 3) << 5 | blue >> 3);
}

constexpr uint32_t unpackRgb555(uint16_t pixel) {
    // Copies the top bits into the low ones, so 31 expands to 255 and 0 stays 0.
    const auto expand = [](uint32_t five) { return five << 3 | five >> 2; };
    return expand(pixel >> 10 & 31) | expand(pixel >> 5 & 31) << 8 | expand(pixel & 31) << 16;
}

} // namespace

// The moved-from vector's state is unspecified, so it is cleared; this leaves the source an empty
// surface with zero dimensions.
KDIB::KDIB(KDIB&& other) noexcept
    : block_(std::move(other.block_)), width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      bitsPerPixel_(std::exchange(other.bitsPerPixel_, 0)),
      colourCount_(std::exchange(other.colourCount_, 0)), stride_(std::exchange(other.stride_, 0)) {
    other.block_.clear();
}

// Without the self check, the fields would be zeroed after being moved onto themselves.
KDIB& KDIB::operator=(KDIB&& other) noexcept {
    if (this != &other) {
        block_ = std::move(other.block_);
        other.block_.clear();
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        bitsPerPixel_ = std::exchange(other.bitsPerPixel_, 0);
        colourCount_ = std::exchange(other.colourCount_, 0);
        stride_ = std::exchange(other.stride_, 0);
    }
    return *this;
}

// Release runs first, so every failure leaves an empty surface. An unsupported depth becomes 24.
// For example, width 3 at 24 bits gives a stride of 4 * ((72 + 31) / 32) = 12 bytes. Depths below
// 16 get 2^bits table entries (2, 16 or 256), matching the sizes DefaultColourTable knows. A zero
// width or height alone is accepted.
bool KDIB::Create(int width, int height, int bitsPerPixel) {
    Release();
    if (width < 0 || height < 0 || (width == 0 && height == 0))
        return false;
    const int bits = isSupportedDepth(bitsPerPixel) ? bitsPerPixel : 24;
    const int64_t stride = 4 * ((int64_t(width) * bits + 31) / 32);
    const int colours = bits < 16 ? 1 << bits : 0;
    const int64_t total = kInfoHeaderSize + int64_t(colours) * 4 + stride * height;
    // The header stores the image size in 32 bits, so larger pixel areas are refused.
    if (stride * height > std::numeric_limits<int32_t>::max())
        return false;
    try {
        block_.assign(size_t(total), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    width_ = width;
    height_ = height;
    bitsPerPixel_ = bits;
    colourCount_ = colours;
    stride_ = int(stride);
    // Must run after the fields are set, because it reads them; the header fields it skips stay
    // zero from assign.
    WriteInfoHeader();
    const std::span<const KRgbQuad> table = DefaultColourTable(colours);
    std::copy(table.begin(), table.end(),
              reinterpret_cast<KRgbQuad*>(block_.data() + kInfoHeaderSize));
    return true;
}

void KDIB::WriteInfoHeader() {
    uint8_t* header = block_.data();
    putLittleEndian(header + 0, kInfoHeaderSize, 4);
    putLittleEndian(header + 4, uint32_t(width_), 4);
    putLittleEndian(header + 8, uint32_t(height_), 4); // positive: rows bottom-up
    putLittleEndian(header + 12, 1, 2);                // planes
    putLittleEndian(header + 14, uint32_t(bitsPerPixel_), 2);
    putLittleEndian(header + 16, 0, 4); // uncompressed
    putLittleEndian(header + 20, uint32_t(ImageSize()), 4);
    putLittleEndian(header + 32, uint32_t(colourCount_), 4);
}

// Copying into itself is refused because Create would release the source's block. Create writes
// the default table, and the source's table then replaces it; both surfaces have the same depth,
// so the entry counts match.
bool KDIB::CreateFrom(const KDIB& source, const quill::Rect& sourceRect) {
    if (!source.IsValid() || &source == this)
        return false;
    if (!Create(sourceRect.width(), sourceRect.height(), source.BitsPerPixel()))
        return false;
    const std::span<const KRgbQuad> table = source.ColourTable();
    std::copy(table.begin(), table.end(),
              reinterpret_cast<KRgbQuad*>(block_.data() + kInfoHeaderSize));
    CopyRect(0, 0, source, sourceRect);
    return true;
}

void KDIB::Release() {
    block_.clear();
    // clear keeps the capacity; shrink_to_fit frees the memory.
    block_.shrink_to_fit();
    width_ = height_ = bitsPerPixel_ = colourCount_ = stride_ = 0;
}

size_t KDIB::PixelOffset() const {
    return kInfoHeaderSize + size_t(colourCount_) * 4;
}

std::span<uint8_t> KDIB::Pixels() {
    if (block_.empty())
        return {};
    return {block_.data() + PixelOffset(), size_t(ImageSize())};
}

std::span<const uint8_t> KDIB::Pixels() const {
    if (block_.empty())
        return {};
    return {block_.data() + PixelOffset(), size_t(ImageSize())};
}

// Storage is bottom-up, so with height 4, y = 0 is stored row 3. Returns null for a y outside the
// surface.
uint8_t* KDIB::Row(int y) {
    if (block_.empty() || y < 0 || y >= height_)
        return nullptr;
    return block_.data() + PixelOffset() + size_t(height_ - 1 - y) * size_t(stride_);
}

const uint8_t* KDIB::Row(int y) const {
    // The non-const Row modifies nothing, so the const_cast only changes the pointer's type.
    return const_cast<KDIB*>(this)->Row(y);
}

std::span<const KRgbQuad> KDIB::ColourTable() const {
    if (block_.empty() || colourCount_ == 0)
        return {};
    return {reinterpret_cast<const KRgbQuad*>(block_.data() + kInfoHeaderSize),
            size_t(colourCount_)};
}

bool KDIB::SetColourTableEntry(int index, KRgbQuad entry) {
    if (block_.empty() || index < 0 || index >= colourCount_)
        return false;
    // Copies exactly four bytes, the size of one stored KRgbQuad.
    std::memcpy(block_.data() + kInfoHeaderSize + 4 * size_t(index), &entry, 4);
    return true;
}

void KDIB::ClampToSurface(int& x, int& y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
}

// Coordinates outside the surface are clamped to the nearest edge pixel rather than refused.
// Surfaces of 8 bits or fewer return the table index; at 4 bits an even x reads the high nibble,
// and at 1 bit the most significant bit is the leftmost pixel.
uint32_t KDIB::GetPixel(int x, int y) const {
    if (width_ <= 0 || height_ <= 0)
        return 0;
    ClampToSurface(x, y);
    const uint8_t* row = Row(y);
    switch (bitsPerPixel_) {
    case 32: {
        uint32_t stored;
        std::memcpy(&stored, row + 4 * size_t(x), 4);
        return swapRedBlue(stored & 0x00FFFFFFu);
    }
    case 24: {
        const uint8_t* pixel = row + 3 * size_t(x);
        return uint32_t(pixel[2]) | uint32_t(pixel[1]) << 8 | uint32_t(pixel[0]) << 16;
    }
    case 16: {
        uint16_t stored;
        std::memcpy(&stored, row + 2 * size_t(x), 2);
        return unpackRgb555(stored);
    }
    case 8:
        return row[x];
    case 4:
        return (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
    case 1:
        return row[x / 8] >> (7 - x % 8) & 1;
    default:
        return 0;
    }
}

// An index beyond the colour table gives 0 (black).
uint32_t KDIB::GetColour(int x, int y) const {
    const uint32_t value = GetPixel(x, y);
    if (bitsPerPixel_ > 8)
        return value;
    const std::span<const KRgbQuad> table = ColourTable();
    return value < table.size() ? ColourOf(table[value]) : 0;
}

// Unlike GetPixel, this drops writes outside the surface. At 8 bits or fewer the value is an
// index, truncated to the depth.
void KDIB::SetPixel(int x, int y, uint32_t value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || block_.empty())
        return;
    uint8_t* row = Row(y);
    switch (bitsPerPixel_) {
    case 32: {
        const uint32_t stored = swapRedBlue(value & 0x00FFFFFFu);
        std::memcpy(row + 4 * size_t(x), &stored, 4);
        break;
    }
    case 24: {
        uint8_t* pixel = row + 3 * size_t(x);
        pixel[0] = uint8_t(value >> 16);
        pixel[1] = uint8_t(value >> 8);
        pixel[2] = uint8_t(value);
        break;
    }
    case 16: {
        const uint16_t stored = packRgb555(value);
        std::memcpy(row + 2 * size_t(x), &stored, 2);
        break;
    }
    case 8:
        row[x] = uint8_t(value);
        break;
    case 4: {
        uint8_t& byte = row[x / 2];
        byte = (x % 2 == 0) ? uint8_t((byte & 0x0F) | (value & 0x0F) << 4)
                            : uint8_t((byte & 0xF0) | (value & 0x0F));
        break;
    }
    case 1: {
        const auto mask = uint8_t(0x80 >> (x % 8));
        row[x / 8] = value ? uint8_t(row[x / 8] | mask) : uint8_t(row[x / 8] & ~mask);
        break;
    }
    default:
        break;
    }
}

// 24 and 16 bits have no byte pattern that repeats, so they are written pixel by pixel. The byte
// fills also write the row padding; 4 bits repeats the nibble, so index 5 fills 0x55.
void KDIB::Fill(uint32_t colour) {
    std::span<uint8_t> pixels = Pixels();
    if (pixels.empty())
        return;
    switch (bitsPerPixel_) {
    case 32: {
        const uint32_t stored = swapRedBlue(colour & 0x00FFFFFFu);
        for (size_t offset = 0; offset + 4 <= pixels.size(); offset += 4)
            std::memcpy(pixels.data() + offset, &stored, 4);
        break;
    }
    case 24:
    case 16:
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                SetPixel(x, y, colour);
        break;
    case 8:
        std::fill(pixels.begin(), pixels.end(), uint8_t(colour));
        break;
    case 4:
        std::fill(pixels.begin(), pixels.end(), uint8_t((colour & 0x0F) * 0x11));
        break;
    case 1:
        std::fill(pixels.begin(), pixels.end(), uint8_t(colour ? 0xFF : 0x00));
        break;
    default:
        break;
    }
}

// On a palette surface this sets every pixel to index 0.
void KDIB::Clear() {
    std::span<uint8_t> pixels = Pixels();
    std::fill(pixels.begin(), pixels.end(), uint8_t(0));
}

void KDIB::CopyFrom(int targetX, int targetY, const KDIB& source) {
    CopyRect(targetX, targetY, source, quill::Rect{0, 0, source.Width(), source.Height()});
}

// At equal depths raw values are copied, so indices stay indices. Otherwise each pixel is read as
// a colour word through GetColour. Reads outside the source clamp to its edge, and writes outside
// the target are dropped.
void KDIB::CopyRect(int targetX, int targetY, const KDIB& source, const quill::Rect& sourceRect) {
    if (!IsValid() || !source.IsValid() || &source == this)
        return;
    if (CopyRowsFast(targetX, targetY, source, sourceRect))
        return;
    const bool sameDepth = source.BitsPerPixel() == bitsPerPixel_;
    for (int row = 0; row < sourceRect.height(); ++row) {
        for (int column = 0; column < sourceRect.width(); ++column) {
            const int x = sourceRect.left + column, y = sourceRect.top + row;
            const uint32_t value = sameDepth ? source.GetPixel(x, y) : source.GetColour(x, y);
            SetPixel(targetX + column, targetY + row, value);
        }
    }
}

// The common cases (same depth of 8 bits or more, or 32 to 24 bits, with the
// rectangle inside both surfaces) row by row; the result is the same as the
// pixel-by-pixel copy. Returns false when the case is not one of them.
bool KDIB::CopyRowsFast(int targetX, int targetY, const KDIB& source,
                        const quill::Rect& sourceRect) {
    // An empty rectangle has nothing to copy and counts as handled.
    const int width = sourceRect.width(), height = sourceRect.height();
    if (width <= 0 || height <= 0)
        return true;
    const quill::Rect target{targetX, targetY, targetX + width, targetY + height};
    // The fast path is only taken when nothing needs clamping or clipping. The per-pixel path
    // handles those cases, so both give the same result.
    const bool inside = sourceRect.left >= 0 && sourceRect.top >= 0 &&
                        sourceRect.right <= source.Width() &&
                        sourceRect.bottom <= source.Height() && target.left >= 0 &&
                        target.top >= 0 && target.right <= width_ && target.bottom <= height_;
    if (!inside)
        return false;
    const int sourceBits = source.BitsPerPixel();
    // Below 8 bits, pixels need not start on a byte boundary, so whole-row memcpy is limited to
    // byte-sized pixels.
    if (sourceBits == bitsPerPixel_ && bitsPerPixel_ >= 8) {
        const size_t bytesPerPixel = size_t(bitsPerPixel_) / 8;
        for (int row = 0; row < height; ++row)
            std::memcpy(Row(targetY + row) + targetX * bytesPerPixel,
                        source.Row(sourceRect.top + row) + sourceRect.left * bytesPerPixel,
                        width * bytesPerPixel);
        return true;
    }
    // Keeps the first three stored bytes and drops the fourth, which is what GetPixel followed by
    // SetPixel would write.
    if (sourceBits == 32 && bitsPerPixel_ == 24) {
        for (int row = 0; row < height; ++row) {
            const uint8_t* from = source.Row(sourceRect.top + row) + 4 * size_t(sourceRect.left);
            uint8_t* to = Row(targetY + row) + 3 * size_t(targetX);
            for (int column = 0; column < width; ++column, from += 4, to += 3) {
                to[0] = from[0]; // the stored word 0x00RRGGBB is b, g, r, 0 in memory
                to[1] = from[1];
                to[2] = from[2];
            }
        }
        return true;
    }
    return false;
}
