/*
 * Writes a surface as an uncompressed 24-bit BMP when QUILL_DRAW_SAMPLES names a folder. The file
 * has a 14-byte file header and a 40-byte info header, so pixel data starts at offset 54. The rows
 * follow from bottom to top, each padded to a multiple of four bytes.
 */
#include "SampleImages.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace quill::test {
namespace {

// Writes the low bytes of value, least significant first, as BMP fields require.
void putLittleEndian(std::vector<char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

} // namespace

void writeSampleImage(const Surface& surface, std::string_view name) {
    const char* folder = std::getenv("QUILL_DRAW_SAMPLES");
    // An unset or empty variable, or a surface with no width, writes nothing.
    if (!folder || !*folder || surface.width() <= 0)
        return;
    // Rows are padded to four bytes: a width of 5 needs 15 bytes, and (15 + 3) / 4 * 4 = 16.
    const uint32_t stride = (uint32_t(surface.width()) * 3 + 3) / 4 * 4;
    const uint32_t imageSize = stride * uint32_t(surface.height());
    std::vector<char> file;
    file.push_back('B');
    file.push_back('M');
    putLittleEndian(file, 54 + imageSize, 4);
    putLittleEndian(file, 0, 4);
    putLittleEndian(file, 54, 4);
    putLittleEndian(file, 40, 4);
    putLittleEndian(file, uint32_t(surface.width()), 4);
    putLittleEndian(file, uint32_t(surface.height()), 4);
    putLittleEndian(file, 1, 2);
    putLittleEndian(file, 24, 2);
    putLittleEndian(file, 0, 4);
    putLittleEndian(file, imageSize, 4);
    // The horizontal and then the vertical resolution field, in pixels per metre.
    putLittleEndian(file, 3780, 4);
    putLittleEndian(file, 3780, 4);
    putLittleEndian(file, 0, 4);
    putLittleEndian(file, 0, 4);
    // A positive height in the header means bottom-up rows, so the last surface row is written
    // first.
    for (int y = surface.height() - 1; y >= 0; --y) {
        for (uint32_t pixel : surface.row(y))
            putLittleEndian(file, pixel, 3); // blue, green, red
        for (uint32_t pad = uint32_t(surface.width()) * 3; pad < stride; ++pad)
            file.push_back(0);
    }
    std::ofstream out(std::string(folder) + "/" + std::string(name) + ".bmp", std::ios::binary);
    out.write(file.data(), std::streamsize(file.size()));
}

} // namespace quill::test
