#include "framework/imaging/PcxWriter.h"

#include "framework/imaging/LittleEndianWriter.h"

#include <span>

namespace quill::imaging {

namespace {

constexpr int kWidestPicture = 65534; // plane lines are even and counted in 16 bits
constexpr int kHighestPicture = 65536;
constexpr uint8_t kCountMark = 0xC0; // the two top bits mark a count byte
constexpr uint8_t kLongestRun = 63;
constexpr uint8_t kPaletteMark = 0x0C;
constexpr int kHeaderSize = 128;
constexpr int kDotsPerInch = 72;

// Each plane line is padded to an even length.
int planeLineBytes(int width) {
    return width + width % 2;
}

void appendHeader(const ImageView& image, LittleEndianWriter& writer) {
    const size_t start = writer.Size();
    writer.U8(10); // the format's maker byte
    writer.U8(5);  // version with a 256-colour palette
    writer.U8(1);  // run-length encoded
    writer.U8(8);  // bits per pixel in each plane
    writer.U16(0); // window: left, top, right, bottom (inclusive)
    writer.U16(0);
    writer.U16(uint16_t(image.width - 1));
    writer.U16(uint16_t(image.height - 1));
    writer.U16(kDotsPerInch);
    writer.U16(kDotsPerInch);
    writer.Zeros(48); // the 16-colour palette, unused at 8 bits per plane
    writer.U8(0);     // reserved
    writer.U8(image.HasPalette() ? 1 : 3);
    writer.U16(uint16_t(planeLineBytes(image.width)));
    writer.U16(1); // colour palette
    writer.Zeros(kHeaderSize - (writer.Size() - start));
}

void appendRunLengthLine(std::span<const uint8_t> line, LittleEndianWriter& writer) {
    size_t i = 0;
    while (i < line.size()) {
        const uint8_t value = line[i];
        size_t run = 1;
        while (i + run < line.size() && run < kLongestRun && line[i + run] == value)
            ++run;
        // A lone byte with both top bits set would read as a count: give it one.
        if (run > 1 || (value & kCountMark) == kCountMark)
            writer.U8(uint8_t(kCountMark | run));
        writer.U8(value);
        i += run;
    }
}

void appendPalette(const ImageView& image, LittleEndianWriter& writer) {
    writer.U8(kPaletteMark);
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry colour = image.Colour(i);
        writer.U8(colour.red);
        writer.U8(colour.green);
        writer.U8(colour.blue);
    }
}

} // namespace

bool writePcx(const ImageView& image, std::vector<uint8_t>& out) {
    if (image.width > kWidestPicture || image.height > kHighestPicture)
        return false;
    out.clear();
    LittleEndianWriter writer(out);
    appendHeader(image, writer);

    std::vector<uint8_t> line(size_t(planeLineBytes(image.width)), 0);
    for (int y = 0; y < image.height; ++y) { // top row first
        const uint8_t* row = image.RowFromTop(y);
        if (image.HasPalette()) {
            for (int x = 0; x < image.width; ++x)
                line[size_t(x)] = image.IndexAt(row, x);
            appendRunLengthLine(line, writer);
            continue;
        }
        for (int channel = 2; channel >= 0; --channel) { // red, green, blue planes
            for (int x = 0; x < image.width; ++x)
                line[size_t(x)] = row[3 * x + channel];
            appendRunLengthLine(line, writer);
        }
    }
    if (image.HasPalette())
        appendPalette(image, writer);
    return true;
}

} // namespace quill::imaging
