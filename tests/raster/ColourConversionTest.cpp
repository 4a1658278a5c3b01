/*
 * Checks conversions between colour words (red in the low byte), surface pixels (red in bits 16 to
 * 23) and float colours, and the blending of float colours by a weight.
 */
#include "raster/ColourConversion.h"

#include <gtest/gtest.h>

namespace {

using quill::FloatColour;

TEST(ColourConversion, WordsPixelsAndFloats) {
    EXPECT_EQ(DecodeColour(0x0000FF), (FloatColour{1, 0, 0}));
    EXPECT_EQ(DecodeColour(0xFF0000), (FloatColour{0, 0, 1}));
    EXPECT_EQ(DecodePixel(0xFF0000), (FloatColour{1, 0, 0}));
    EXPECT_EQ(EncodePixel({1, 0, 0}), 0x00FF0000u);
    EXPECT_EQ(EncodeColour({1, 0, 0}), 0x000000FFu);
    // 127.5 truncates to 127; a channel above 1 saturates, below 0 stays 0.
    EXPECT_EQ(EncodePixel({0.5f, 0.5f, 0.5f}), 0x007F7F7Fu);
    EXPECT_EQ(EncodePixel({1.2f, 0, -0.3f}), 0x00FF0000u);
    EXPECT_EQ(EncodeColour(DecodeColour(0x123456)), 0x123456u);
    // Turning a colour word into a pixel swaps the outer two bytes: 0x00332211 becomes 0x00112233.
    EXPECT_EQ(quill::colourWordToPixel(0x00332211), 0x00112233u);
}

TEST(ColourConversion, BlendWeights) {
    FloatColour a{0.2f, 0.4f, 0.6f};
    // A weight this small is expected to leave every channel bit for bit unchanged.
    BlendColour(a, {1, 1, 1}, 0.000005f);
    EXPECT_EQ(a, (FloatColour{0.2f, 0.4f, 0.6f}));
    BlendColour(a, {1, 0, 0}, 1.0f);
    EXPECT_EQ(a, (FloatColour{1, 0, 0}));
    // Half of red over blue, read back from the frame's own order.
    FloatColour face{1, 0, 0};
    // Pixel 0x000000FF is blue, so an equal blend gives half red and half blue, which encodes to
    // 0x7F in both bytes.
    BlendColour(face, DecodePixel(0x000000FF), 0.5f);
    EXPECT_EQ(face, (FloatColour{0.5f, 0, 0.5f}));
    EXPECT_EQ(EncodePixel(face), 0x007F007Fu);
}

} // namespace
