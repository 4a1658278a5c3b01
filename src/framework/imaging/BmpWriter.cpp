/*
 * Builds a Windows bitmap in memory. writeBmp checks that the whole file fits the format's 32-bit
 * size fields, writes the 14-byte file header and hands the rest to appendBitmapBody.
 * appendBitmapBody writes the information header, the palette as blue-green-red-zero quads and the
 * pixel rows, copied exactly as the image stores them. bitmapHeadersSize must match what
 * appendBitmapBody writes before the pixels, because callers use it to compute offsets.
 */
#include "framework/imaging/BmpWriter.h"

#include <limits>

namespace quill::imaging {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kPixelsPerMetre = 2835; // 72 dots per inch

} // namespace

uint32_t bitmapHeadersSize(const ImageView& image) {
    // The 40-byte information header plus four bytes per palette entry; a 16-colour picture gives
    // 40 + 64 = 104.
    return kInfoHeaderSize + 4 * uint32_t(image.PaletteSize());
}

void appendBitmapBody(const ImageView& image, int32_t heightField, uint32_t extraBytes,
                      LittleEndianWriter& writer) {
    // Rows are copied with their padding, so the size is stride times height, and the image's
    // buffer must hold at least this many bytes.
    const uint32_t pixelBytes = uint32_t(image.Stride()) * uint32_t(image.height);
    writer.U32(kInfoHeaderSize);
    writer.U32(uint32_t(image.width));
    writer.U32(uint32_t(heightField)); // positive: rows bottom-up
    writer.U16(1);                     // planes
    writer.U16(uint16_t(image.bitsPerPixel));
    writer.U32(0); // uncompressed
    // The image-size field counts the pixels plus whatever the caller appends after them.
    writer.U32(pixelBytes + extraBytes);
    writer.U32(kPixelsPerMetre);
    writer.U32(kPixelsPerMetre);
    writer.U32(uint32_t(image.PaletteSize()));
    writer.U32(0); // every colour matters
    for (int i = 0; i < image.PaletteSize(); ++i) {
        const PaletteEntry colour = image.Colour(i);
        writer.U8(colour.blue);
        writer.U8(colour.green);
        writer.U8(colour.red);
        writer.U8(0);
    }
    writer.Bytes(image.pixels.first(pixelBytes));
}

bool writeBmp(const ImageView& image, std::vector<uint8_t>& out) {
    const uint64_t pixelBytes = uint64_t(image.Stride()) * uint64_t(image.height);
    // Offset to the pixels; for a 16-colour picture it is 14 + 104 = 118.
    const uint64_t offset = kFileHeaderSize + bitmapHeadersSize(image);
    // The sum is checked in 64 bits so that it cannot wrap before the comparison.
    if (offset + pixelBytes > std::numeric_limits<uint32_t>::max())
        return false;
    out.clear();
    out.reserve(size_t(offset + pixelBytes));
    LittleEndianWriter writer(out);
    writer.U8('B');
    writer.U8('M');
    writer.U32(uint32_t(offset + pixelBytes));
    writer.U32(0); // reserved
    writer.U32(uint32_t(offset));
    appendBitmapBody(image, image.height, 0, writer);
    return true;
}

} // namespace quill::imaging
