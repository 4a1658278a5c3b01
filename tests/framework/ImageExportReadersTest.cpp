// Every export format, written from synthetic pictures, read back by an
// independent reader (ImageMagick): the format and size it reports, and the
// pixels it decodes.

#include "ImageMagick.h"
#include "PictureTools.h"
#include "SyntheticPicture.h"

#include "base/KDIB.h"
#include "framework/ImageExport.h"
#include "framework/ImageExportFormats.h"
#include "framework/imaging/IcoWriter.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace {

using quill::test::ImageMagick;

enum class Picture {
    Spheres,     // 301 x 200, 32 bits: odd width, so every row is padded
    SinglePixel, // 1 x 1, 32 bits
    LargestIcon, // 256 x 256, 32 bits: the largest picture an icon keeps as it is
    Large,       // 4000 x 3000, 32 bits
    Palette8,    // 301 x 200, 256 colours of our own
    Palette4,    // 301 x 200, 16 colours of our own
    Palette1,    // 301 x 200, 2 colours of our own (neither black nor white)
};

constexpr double kExact = std::numeric_limits<double>::infinity();

struct ReaderCase {
    const char* name;
    int number; // export format
    Picture picture;
    const char* readerFormat; // what identify calls it ("BMP3": a bitmap with the 40-byte header)
    double minimumPsnr;       // kExact: every pixel as written
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ReaderCase& c, std::ostream* out) {
    *out << c.name;
}

// Diagonal bands through a colour ramp of the depth's palette size.
KDIB palettePicture(int bits) {
    KDIB picture;
    if (!picture.Create(301, 200, bits))
        return picture;
    const int colours = 1 << bits;
    for (int i = 0; i < colours; ++i) {
        const double t = colours == 1 ? 0 : double(i) / (colours - 1);
        picture.SetColourTableEntry(
            i, KRgbQuad{uint8_t(120 - 100 * t), uint8_t(30 + 110 * t), uint8_t(20 + 235 * t), 0});
    }
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            picture.SetPixel(x, y,
                             uint32_t((x + y) * colours / (picture.Width() + picture.Height())));
    return picture;
}

KDIB makePicture(Picture picture) {
    switch (picture) {
    case Picture::Spheres:
        return quill::test::shadedSpheres(301, 200);
    case Picture::SinglePixel: {
        KDIB single;
        EXPECT_TRUE(single.Create(1, 1, 32));
        single.SetPixel(0, 0, 0x3080E0);
        return single;
    }
    case Picture::LargestIcon:
        return quill::test::shadedSpheres(256, 256);
    case Picture::Large:
        return quill::test::shadedSpheres(4000, 3000);
    case Picture::Palette8:
        return palettePicture(8);
    case Picture::Palette4:
        return palettePicture(4);
    case Picture::Palette1:
        return palettePicture(1);
    }
    return {};
}

class ImageExportReaders : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ImageExportReaders, ReaderSeesTheFormatSizeAndPixels) {
    if (!ImageMagick::Available())
        GTEST_SKIP() << "ImageMagick (identify, convert) is not installed";
    const ReaderCase& c = GetParam();
    const KDIB picture = makePicture(c.picture);
    ASSERT_TRUE(picture.IsValid());
    const quill::test::ScratchFolder folder;
    // Icons and Targa files have no signature: readers go by the extension.
    const std::string file =
        folder.File("picture" + std::string(quill::exportFormatEntry(c.number)->defaultExtension));
    ASSERT_TRUE(quill::saveImageFile(picture, file, c.number));

    // Icons shrink larger pictures to fit 256 x 256.
    const auto [width, height] =
        c.number == 6 ? quill::imaging::iconSizeFor(picture.Width(), picture.Height())
                      : quill::imaging::IconSize{picture.Width(), picture.Height()};
    const auto identity = ImageMagick::Identify(file);
    ASSERT_TRUE(identity) << "identify cannot read the file";
    EXPECT_EQ(identity->format, c.readerFormat);
    EXPECT_EQ(identity->width, width);
    EXPECT_EQ(identity->height, height);

    const auto decoded = ImageMagick::DecodeRgb(file);
    ASSERT_TRUE(decoded) << "convert cannot decode the file";
    std::vector<uint8_t> expected = quill::test::rgbOf(picture);
    double minimumPsnr = c.minimumPsnr;
    if (width != picture.Width() || height != picture.Height()) {
        // The reference for a shrunk icon: ImageMagick's own area-averaging
        // scale of the picture, which need not round alike.
        const std::string reference = folder.File("reference.ppm");
        quill::test::writePpm(reference, picture.Width(), picture.Height(), expected);
        const auto scaled = ImageMagick::DecodeRgb(
            reference, "-scale " + std::to_string(width) + "x" + std::to_string(height) + "!");
        ASSERT_TRUE(scaled);
        expected = *scaled;
        minimumPsnr = 35;
    }
    ASSERT_EQ(decoded->size(), expected.size());
    if (minimumPsnr == kExact)
        EXPECT_TRUE(*decoded == expected) << "decoded pixels differ";
    else
        EXPECT_GE(quill::test::psnr(expected, *decoded), minimumPsnr);
}

constexpr ReaderCase kReaderCases[] = {
    // A shaded picture with row padding, in every format.
    {"BmpSpheres", 1, Picture::Spheres, "BMP3", kExact},
    {"JpegSpheres", 2, Picture::Spheres, "JPEG", 30},
    {"PngSpheres", 3, Picture::Spheres, "PNG", kExact},
    {"GifSpheres", 4, Picture::Spheres, "GIF", 28},
    {"TiffSpheres", 5, Picture::Spheres, "TIFF", kExact},
    {"IcoSpheres", 6, Picture::Spheres, "ICO", 35},
    {"TgaSpheres", 7, Picture::Spheres, "TGA", kExact},
    {"PcxSpheres", 8, Picture::Spheres, "PCX", kExact},
    {"Jp2Spheres", 9, Picture::Spheres, "JP2", kExact}, // coded losslessly
    // The smallest picture.
    {"BmpSinglePixel", 1, Picture::SinglePixel, "BMP3", kExact},
    {"JpegSinglePixel", 2, Picture::SinglePixel, "JPEG", 30},
    {"PngSinglePixel", 3, Picture::SinglePixel, "PNG", kExact},
    {"GifSinglePixel", 4, Picture::SinglePixel, "GIF", kExact},
    {"TiffSinglePixel", 5, Picture::SinglePixel, "TIFF", kExact},
    {"IcoSinglePixel", 6, Picture::SinglePixel, "ICO", kExact},
    {"TgaSinglePixel", 7, Picture::SinglePixel, "TGA", kExact},
    {"PcxSinglePixel", 8, Picture::SinglePixel, "PCX", kExact},
    {"Jp2SinglePixel", 9, Picture::SinglePixel, "JP2", kExact},
    // An icon of the largest size, stored as it is.
    {"IcoLargestIcon", 6, Picture::LargestIcon, "ICO", kExact},
    // A large picture where our own code handles the size: the writers with
    // 16-bit size fields and run-length coding, the icon's shrinking and the
    // palette reduction.
    {"BmpLarge", 1, Picture::Large, "BMP3", kExact},
    {"GifLarge", 4, Picture::Large, "GIF", 28},
    {"IcoLarge", 6, Picture::Large, "ICO", 35},
    {"TgaLarge", 7, Picture::Large, "TGA", kExact},
    {"PcxLarge", 8, Picture::Large, "PCX", kExact},
    // Palette pictures hand their palette over.
    {"BmpPalette8", 1, Picture::Palette8, "BMP3", kExact},
    {"JpegPalette8", 2, Picture::Palette8, "JPEG", 30},
    {"PngPalette8", 3, Picture::Palette8, "PNG", kExact},
    {"GifPalette8", 4, Picture::Palette8, "GIF", kExact},
    {"TiffPalette8", 5, Picture::Palette8, "TIFF", kExact},
    {"IcoPalette8", 6, Picture::Palette8, "ICO", 35},
    {"TgaPalette8", 7, Picture::Palette8, "TGA", kExact},
    {"PcxPalette8", 8, Picture::Palette8, "PCX", kExact},
    {"Jp2Palette8", 9, Picture::Palette8, "JP2", kExact},
    {"BmpPalette4", 1, Picture::Palette4, "BMP3", kExact},
    {"PngPalette4", 3, Picture::Palette4, "PNG", kExact},
    {"GifPalette4", 4, Picture::Palette4, "GIF", kExact},
    {"TiffPalette4", 5, Picture::Palette4, "TIFF", kExact},
    {"TgaPalette4", 7, Picture::Palette4, "TGA", kExact},
    {"PcxPalette4", 8, Picture::Palette4, "PCX", kExact},
    {"BmpPalette1", 1, Picture::Palette1, "BMP3", kExact},
    {"PngPalette1", 3, Picture::Palette1, "PNG", kExact},
    {"GifPalette1", 4, Picture::Palette1, "GIF", kExact},
    {"TiffPalette1", 5, Picture::Palette1, "TIFF", kExact},
    {"TgaPalette1", 7, Picture::Palette1, "TGA", kExact},
    {"PcxPalette1", 8, Picture::Palette1, "PCX", kExact},
};

INSTANTIATE_TEST_SUITE_P(Formats, ImageExportReaders, ::testing::ValuesIn(kReaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
