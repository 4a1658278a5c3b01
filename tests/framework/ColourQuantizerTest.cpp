/*
 * Checks quantize on synthetic 24-bit pictures: a few nearly equal colours survive exactly, a
 * shaded picture stays within the colour limit at a minimum PSNR, and error diffusion keeps black
 * background and dark shading free of far-off colours. viewOf wraps a KDIB as an ImageView, and
 * rgbOf expands each index through the palette so the result compares byte for byte with the
 * source.
 */
#include "PictureTools.h"
#include "SyntheticPicture.h"

#include "framework/imaging/ColourQuantizer.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using quill::imaging::Dithering;
using quill::imaging::ImageView;
using quill::imaging::IndexedImage;
using quill::imaging::PaletteEntry;

ImageView viewOf(const KDIB& picture) {
    return ImageView{
        picture.Width(), picture.Height(), picture.BitsPerPixel(), picture.Pixels(), {}};
}

std::vector<uint8_t> rgbOf(const IndexedImage& indexed) {
    std::vector<uint8_t> rgb;
    for (const uint8_t index : indexed.indices) {
        const PaletteEntry colour = indexed.palette.at(index);
        rgb.insert(rgb.end(), {colour.red, colour.green, colour.blue});
    }
    return rgb;
}

TEST(ColourQuantizer, FewColoursAreKeptExactlyEvenWhenNearlyEqual) {
    KDIB picture;
    ASSERT_TRUE(picture.Create(7, 3, 24));
    // Black and its nearest neighbours share a counting cell: they must
    // still come out as three colours.
    const uint32_t colours[] = {0x000000, 0x010101, 0x000100, 0xFF8040, 0x123456};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            picture.SetPixel(x, y, colours[(x + y) % 5]);
    for (const Dithering dithering : {Dithering::None, Dithering::ErrorDiffusion}) {
        const IndexedImage indexed = quantize(viewOf(picture), 256, dithering);
        EXPECT_EQ(indexed.palette.size(), 5u);
        EXPECT_EQ(rgbOf(indexed), quill::test::rgbOf(picture));
    }
}

TEST(ColourQuantizer, ShadedPictureGetsAnAdaptivePaletteWithinTheLimit) {
    const KDIB picture = quill::test::shadedSpheres(400, 300, 24);
    struct Case {
        int colours;
        Dithering dithering;
        double minimumPsnr; // measured: 48.4, 47.1 and 26.6 dB
    };
    for (const Case c : {Case{256, Dithering::None, 45}, Case{256, Dithering::ErrorDiffusion, 43},
                         Case{16, Dithering::ErrorDiffusion, 24}}) {
        const IndexedImage indexed = quantize(viewOf(picture), c.colours, c.dithering);
        EXPECT_LE(indexed.palette.size(), size_t(c.colours));
        const std::set<uint8_t> used(indexed.indices.begin(), indexed.indices.end());
        // The set is ordered, so rbegin is the largest index used, and it must fall inside the
        // palette.
        EXPECT_LT(*used.rbegin(), indexed.palette.size());
        EXPECT_GE(quill::test::psnr(quill::test::rgbOf(picture), rgbOf(indexed)), c.minimumPsnr)
            << c.colours << " colours";
    }
}

TEST(ColourQuantizer, DitheringLeavesTheBackgroundClean) {
    // Carried errors must not sprinkle dots onto the black background or
    // far colours into dark shading.
    const KDIB picture = quill::test::shadedSpheres(400, 300, 24);
    const IndexedImage indexed = quantize(viewOf(picture), 256, Dithering::ErrorDiffusion);
    const std::vector<uint8_t> original = quill::test::rgbOf(picture), reduced = rgbOf(indexed);
    int strayBackground = 0, farOff = 0;
    // Steps one pixel, three bytes, at a time; a pure black source pixel must stay pure black, and
    // no channel may move by more than 40.
    for (size_t i = 0; i < original.size(); i += 3) {
        if (original[i] == 0 && original[i + 1] == 0 && original[i + 2] == 0 &&
            (reduced[i] | reduced[i + 1] | reduced[i + 2]) != 0)
            ++strayBackground;
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(original[i + c]) - int(reduced[i + c])) > 40)
                ++farOff;
    }
    EXPECT_EQ(strayBackground, 0);
    EXPECT_EQ(farOff, 0);
}

} // namespace
