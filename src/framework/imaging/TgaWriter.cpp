#include "framework/imaging/TgaWriter.h"

#include "framework/imaging/LittleEndianWriter.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>

namespace quill::imaging {

namespace {

constexpr int kLargestSide = 65535;
constexpr int kLongestPacket = 128;
constexpr uint8_t kRunPacket = 0x80;
constexpr uint8_t kColourMappedRle = 9;
constexpr uint8_t kTrueColourRle = 10;
// Rows are stored top row first. Files with the first row at the bottom
// are as valid, but some readers ignore the origin bit and show them upside
// down; every reader handles this order.
constexpr uint8_t kTopLeftOrigin = 0x20;
// The footer that marks a file of the format's second edition.
constexpr std::string_view kSignature{"TRUEVISION-XFILE.\0", 18};

void appendHeader(const ImageView& image, LittleEndianWriter& writer) {
    const bool mapped = image.HasPalette();
    writer.U8(0); // no image id
    writer.U8(mapped ? 1 : 0);
    writer.U8(mapped ? kColourMappedRle : kTrueColourRle);
    writer.U16(0); // first colour-map entry
    writer.U16(uint16_t(image.PaletteSize()));
    writer.U8(mapped ? 24 : 0); // colour-map entry bits
    writer.U16(0);              // x origin
    writer.U16(0);              // y origin
    writer.U16(uint16_t(image.width));
    writer.U16(uint16_t(image.height));
    writer.U8(mapped ? 8 : 24);
    writer.U8(kTopLeftOrigin); // no alpha bits
    for (int i = 0; i < image.PaletteSize(); ++i) {
        const PaletteEntry colour = image.Colour(i);
        writer.U8(colour.blue);
        writer.U8(colour.green);
        writer.U8(colour.red);
    }
}

// One row of pixels, pixelSize bytes each, as run packets (a count and one
// pixel repeated) and raw packets (a count and that many pixels). Packets
// stay within the row, as readers expect.
void appendRunLengthRow(std::span<const uint8_t> row, size_t pixelSize,
                        LittleEndianWriter& writer) {
    const size_t count = row.size() / pixelSize;
    const auto pixel = [&](size_t i) { return row.subspan(i * pixelSize, pixelSize); };
    const auto same = [&](size_t a, size_t b) {
        return std::memcmp(pixel(a).data(), pixel(b).data(), pixelSize) == 0;
    };
    size_t i = 0;
    while (i < count) {
        size_t run = 1;
        while (i + run < count && run < kLongestPacket && same(i, i + run))
            ++run;
        if (run >= 2) {
            writer.U8(uint8_t(kRunPacket | (run - 1)));
            writer.Bytes(pixel(i));
            i += run;
            continue;
        }
        // Raw pixels up to the start of the next run.
        const size_t start = i;
        while (i < count && i - start < kLongestPacket && !(i + 1 < count && same(i, i + 1)))
            ++i;
        writer.U8(uint8_t(i - start - 1));
        writer.Bytes(row.subspan(start * pixelSize, (i - start) * pixelSize));
    }
}

} // namespace

bool writeTga(const ImageView& image, std::vector<uint8_t>& out) {
    if (image.width > kLargestSide || image.height > kLargestSide)
        return false;
    out.clear();
    LittleEndianWriter writer(out);
    appendHeader(image, writer);

    const size_t pixelSize = image.HasPalette() ? 1 : 3;
    std::vector<uint8_t> indices(image.HasPalette() ? size_t(image.width) : 0);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.RowFromTop(y);
        if (image.HasPalette()) {
            for (int x = 0; x < image.width; ++x)
                indices[size_t(x)] = image.IndexAt(row, x);
            appendRunLengthRow(indices, pixelSize, writer);
        } else {
            appendRunLengthRow({row, size_t(image.width) * 3}, pixelSize, writer);
        }
    }
    writer.U32(0); // no extension area
    writer.U32(0); // no developer directory
    writer.Bytes({reinterpret_cast<const uint8_t*>(kSignature.data()), kSignature.size()});
    return true;
}

} // namespace quill::imaging
