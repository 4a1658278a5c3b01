// Real molecules drawn in every display mode, compared pixel for pixel with
// reference pictures kept in tests/raster/reference/. After a deliberate
// change of the pictures, regenerate them with
//
//     QUILL_UPDATE_REFERENCE=1 build/release/tests/app/app_tests --gtest_filter='*Reference*'
//
// and look at every one before committing them.
#include "app/HeadlessView.h"
#include "base/KDIB.h"
#include "framework/ImageExport.h"
#include "molecule/KMolecule.h"

#include "TestData.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace mode = quill::displayMode;

// Reference pictures and the element settings are found in the source tree rather than the build
// tree, so updating rewrites files under QUILL_SOURCE_DIR.
const std::filesystem::path kReferenceFolder =
    std::filesystem::path(QUILL_SOURCE_DIR) / "tests" / "raster" / "reference";
const std::filesystem::path kAtomsIni =
    std::filesystem::path(QUILL_SOURCE_DIR) / "data" / "atoms.ini";

// One case: its name is also the PNG file name and, after renaming, the test name. The input file
// lives under readers/, and the case gives the display flags, picture size in pixels and the
// stereo switch.
struct Picture {
    const char* name;
    const char* file;
    int32_t displayFlags;
    int width;
    int height;
    bool stereo;
    double zoom; // 0: the zoom the program fits
};

// Lets googletest print a case by its name instead of its raw bytes.
void PrintTo(const Picture& picture, std::ostream* out) {
    *out << picture.name;
}

// A PNG file as 0x00RRGGBB words, top row first; empty when unreadable.
std::vector<uint32_t> readPng(const std::filesystem::path& path, int& width, int& height) {
    // The simplified libpng reader needs a zeroed image with its version set before reading
    // begins.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    // Asking for RGB has libpng convert whatever the file holds to three bytes per pixel, so the
    // buffer size follows from width times height.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    width = int(image.width);
    height = int(image.height);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    // Each RGB triple is packed into one word with red in bits 16 to 23, so the words can be
    // compared with the ones pixelsOf copies from the drawn picture.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    return pixels;
}

// Copies the picture row by row through Row, four bytes per pixel, into one packed vector, with
// row 0 first.
std::vector<uint32_t> pixelsOf(const KDIB& picture) {
    std::vector<uint32_t> pixels(size_t(picture.Width()) * size_t(picture.Height()));
    for (int y = 0; y < picture.Height(); ++y)
        std::memcpy(&pixels[size_t(y) * size_t(picture.Width())], picture.Row(y),
                    size_t(picture.Width()) * 4);
    return pixels;
}

class ReferencePictures : public testing::TestWithParam<Picture> {};

TEST_P(ReferencePictures, MatchPixelForPixel) {
    const Picture& p = GetParam();
    const std::filesystem::path input = quill::test::testDataFile(std::string("readers/") + p.file);
    if (input.empty() || !std::filesystem::exists(input))
        GTEST_SKIP() << "shared test file " << p.file << " is missing (QUILL_TESTDATA)";
    quill::HeadlessView view(kAtomsIni.string());
    ASSERT_EQ(view.Load(input.string()), "");
    view.Build(p.displayFlags);
    ASSERT_TRUE(view.SetSize(p.width, p.height));
    if (p.zoom > 0.0)
        view.SetZoom(p.zoom);
    view.Camera().SetStereo(p.stereo);
    // Draws one frame by the plain or the fast path and returns a copy of its pixels. Each call
    // clears the picture first, so nothing from one drawing carries into the next.
    const auto draw = [&view](bool reference) {
        view.Renderer().SetReferencePath(reference);
        view.Clear(0);
        view.DrawScene();
        return pixelsOf(view.Picture());
    };
    // The reference pictures are drawn the plain way; the fast way must give
    // the same bytes, and so must a second drawing.
    const std::vector<uint32_t> drawn = draw(true);
    EXPECT_TRUE(drawn == draw(false)) << "the fast way draws another picture";
    EXPECT_TRUE(drawn == draw(false)) << "a second drawing differs";

    // The reference file is named after the case, so renaming a case needs its PNG renamed as
    // well.
    const std::filesystem::path reference = kReferenceFolder / (std::string(p.name) + ".png");
    // With QUILL_UPDATE_REFERENCE set, the plain way draws once more, because the last drawing
    // used the fast way. That picture is saved over the reference, and the test skips instead of
    // comparing.
    if (std::getenv("QUILL_UPDATE_REFERENCE")) {
        draw(true);
        ASSERT_TRUE(quill::saveImageFile(view.Picture(), reference.string(), 0));
        GTEST_SKIP() << "wrote " << reference;
    }
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> expected = readPng(reference, width, height);
    // A missing or unreadable reference fails here instead of being compared as an empty picture.
    ASSERT_FALSE(expected.empty()) << "no reference picture " << reference;
    ASSERT_EQ(width, p.width);
    ASSERT_EQ(height, p.height);
    // The sizes have already been checked equal, so both vectors hold width times height words.
    // The count reports how many pixels differ, not just whether any do.
    size_t different = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
        different += drawn[i] != expected[i];
    EXPECT_EQ(different, 0u) << "pixels differ from " << reference;
}

// Six single-view modes of one protein at the same size and zoom, one stereo case at a wider size,
// and a small molecule with labels at its own zoom.
INSTANTIATE_TEST_SUITE_P(
    EveryMode, ReferencePictures,
    testing::Values(
        Picture{"1hpv-sphere", "1hpv.hin", mode::kSphere, 200, 150, false, 32},
        Picture{"1hpv-line-label", "1hpv.hin", mode::kLineLabel, 200, 150, false, 32},
        Picture{"1hpv-ball-line", "1hpv.hin", mode::kBallLine, 200, 150, false, 32},
        Picture{"1hpv-ball-cylinder", "1hpv.hin", mode::kBallCylinder, 200, 150, false, 32},
        Picture{"1hpv-translucent", "1hpv.hin", mode::kTranslucent, 200, 150, false, 32},
        Picture{"1hpv-volume", "1hpv.hin", mode::kVolume, 200, 150, false, 32},
        Picture{"1hpv-ball-line-stereo", "1hpv.hin", mode::kBallLine, 300, 120, true, 32},
        Picture{"caffeine-line-label", "caffeine.mol", mode::kLineLabel, 240, 180, false, 8}),
    [](const testing::TestParamInfo<Picture>& info) {
        // Hyphens in the picture names become underscores, since googletest test names take only
        // letters, digits and underscores.
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '-')
                c = '_';
        return name;
    });

} // namespace
