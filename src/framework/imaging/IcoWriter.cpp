/*
 * Writes a single-picture icon file. A picture no larger than kLargestIconSide on either side is
 * written as it is; otherwise a palette picture is first expanded to true colour and then scaled
 * down, keeping its proportions. appendIcon writes the 6-byte directory and one 16-byte entry,
 * then the bitmap body with a doubled height, then an all-zero mask.
 */
#include "framework/imaging/IcoWriter.h"

#include "framework/imaging/BmpWriter.h"
#include "framework/imaging/ImageScaler.h"
#include "framework/imaging/LittleEndianWriter.h"
#include "framework/imaging/TrueColourImage.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace quill::imaging {

namespace {

constexpr uint32_t kDirectorySize = 6;
constexpr uint32_t kEntrySize = 16;

// The directory's size fields hold 0 for 256.
uint8_t directorySide(int side) {
    // A side of 256 is stored as 0; a side of 48 is stored as 48.
    return side >= kLargestIconSide ? 0 : uint8_t(side);
}

void appendIcon(const ImageView& image, LittleEndianWriter& writer) {
    // An all-zero mask: every pixel opaque.
    const uint32_t maskBytes =
        uint32_t(ImageView::StrideFor(image.width, 1)) * uint32_t(image.height);
    const uint32_t pixelBytes = uint32_t(image.Stride()) * uint32_t(image.height);
    const uint32_t resourceBytes = bitmapHeadersSize(image) + pixelBytes + maskBytes;

    writer.U16(0); // reserved
    writer.U16(1); // an icon, not a cursor
    writer.U16(1); // one picture
    writer.U8(directorySide(image.width));
    writer.U8(directorySide(image.height));
    // The colour count is given only for pictures below 8 bits per pixel; otherwise it is 0.
    writer.U8(image.bitsPerPixel < 8 ? uint8_t(image.PaletteSize()) : 0);
    writer.U8(0);  // reserved
    writer.U16(1); // planes
    writer.U16(uint16_t(image.bitsPerPixel));
    writer.U32(resourceBytes);
    // The picture starts right after the directory and its one entry, at byte 22.
    writer.U32(kDirectorySize + kEntrySize);
    // The bitmap's height counts the pixel rows and the mask rows.
    appendBitmapBody(image, 2 * image.height, maskBytes, writer);
    writer.Zeros(maskBytes);
}

} // namespace

IconSize iconSizeFor(int width, int height) {
    if (width <= kLargestIconSide && height <= kLargestIconSide)
        return {width, height};
    // The longer side is scaled to the limit; with a limit of 256, 1024 by 512 becomes 256 by 128.
    const double scale = double(kLargestIconSide) / std::max(width, height);
    const auto side = [scale](int length) {
        // The clamp keeps a thin side at least one pixel: 1000 by 1 scales to 0.256, which rounds
        // to 0 and becomes 1.
        return std::clamp(int(std::lround(length * scale)), 1, kLargestIconSide);
    };
    return {side(width), side(height)};
}

bool writeIco(const ImageView& image, std::vector<uint8_t>& out) {
    out.clear();
    LittleEndianWriter writer(out);
    const IconSize size = iconSizeFor(image.width, image.height);
    if (size.width == image.width && size.height == image.height) {
        appendIcon(image, writer);
        return true;
    }
    std::optional<TrueColourImage> expanded;
    ImageView source = image;
    if (image.HasPalette()) {
        // expanded owns the pixels that source views, so it must live until scaleDown has
        // finished.
        expanded.emplace(TrueColourImage::FromView(image));
        source = expanded->View();
    }
    const TrueColourImage scaled = scaleDown(source, size.width, size.height);
    appendIcon(scaled.View(), writer);
    return true;
}

} // namespace quill::imaging
