/*
 * Implements the conversions between colour words, pixels and FloatColour, and linear blending.
 * Decoding divides one byte by 255; encoding goes through encodeChannel and only changes which
 * byte each channel lands in.
 */
#include "raster/ColourConversion.h"

using quill::FloatColour;

namespace {

float channelOf(uint32_t word, int shift) {
    // Shift 0 takes the low byte, 8 the middle one, 16 the high one.
    return float((word >> shift) & 0xFFu) / 255.0f;
}

} // namespace

FloatColour DecodeColour(uint32_t colourWord) {
    return {channelOf(colourWord, 0), channelOf(colourWord, 8), channelOf(colourWord, 16)};
}

uint32_t EncodePixel(const FloatColour& colour) {
    return quill::encodeChannel(colour.red) << 16 | quill::encodeChannel(colour.green) << 8 |
           quill::encodeChannel(colour.blue);
}

uint32_t EncodeColour(const FloatColour& colour) {
    return quill::encodeChannel(colour.blue) << 16 | quill::encodeChannel(colour.green) << 8 |
           quill::encodeChannel(colour.red);
}

FloatColour DecodePixel(uint32_t pixel) {
    return {channelOf(pixel, 16), channelOf(pixel, 8), channelOf(pixel, 0)};
}

void BlendColour(FloatColour& a, const FloatColour& b, float k) {
    // A near-zero weight leaves a unchanged instead of nudging it by rounding.
    if (k < 0.00001f)
        return;
    if (k == 1.0f) {
        a = b;
        return;
    }
    const float keep = 1.0f - k;
    a.red = k * b.red + keep * a.red;
    a.green = k * b.green + keep * a.green;
    a.blue = k * b.blue + keep * a.blue;
}
