/*
 * Turns a picture into a complete file of a chosen format. encodePicture rejects invalid pictures
 * and lets writeFormat dispatch to the writer for that format. It turns writer failure, empty
 * output and thrown standard exceptions into an empty result.
 */
#include "framework/imaging/ImageEncoder.h"

#include "framework/imaging/BmpWriter.h"
#include "framework/imaging/GifWriter.h"
#include "framework/imaging/IcoWriter.h"
#include "framework/imaging/Jp2Writer.h"
#include "framework/imaging/JpegWriter.h"
#include "framework/imaging/PcxWriter.h"
#include "framework/imaging/PngWriter.h"
#include "framework/imaging/TgaWriter.h"
#include "framework/imaging/TiffWriter.h"

#include <exception>

namespace quill::imaging {

namespace {

bool writeFormat(const ImageView& image, ImageFormat format, std::vector<uint8_t>& out) {
    switch (format) {
    case ImageFormat::Bmp:
        return writeBmp(image, out);
    case ImageFormat::Jpeg:
        return writeJpeg(image, out);
    case ImageFormat::Png:
        return writePng(image, out);
    case ImageFormat::Gif:
        return writeGif(image, out);
    case ImageFormat::Tiff:
        return writeTiff(image, out);
    case ImageFormat::Ico:
        return writeIco(image, out);
    case ImageFormat::Tga:
        return writeTga(image, out);
    case ImageFormat::Pcx:
        return writePcx(image, out);
    case ImageFormat::Jpeg2000:
        return writeJp2(image, out);
    }
    // Reached only when format holds a value outside the enumerators, for instance one cast from
    // an integer.
    return false;
}

} // namespace

std::optional<std::vector<uint8_t>> encodePicture(const ImageView& image, ImageFormat format) {
    if (!image.IsValid())
        return std::nullopt;
    try {
        std::vector<uint8_t> out;
        // A writer may report success yet produce nothing; an empty block is never a file, so that
        // is refused as well.
        if (!writeFormat(image, format, out) || out.empty())
            return std::nullopt;
        return out;
    } catch (const std::exception&) { // out of memory, or a block too long for a vector
        return std::nullopt;
    }
}

} // namespace quill::imaging
