#pragma once

#include "raster/FloatColour.h"

#include <cstdint>

// Conversions between the renderer's colour forms:
//   colour word  0x00BBGGRR (red in the low byte): materials, KDIB::SetPixel
//   pixel        0x00RRGGBB (blue in the low byte): the frame's pixel array
//   FloatColour  three floats for all arithmetic

// (word & 0xFF) / 255 for red, the next byte for green, the third for blue.
[[nodiscard]] quill::FloatColour DecodeColour(uint32_t colourWord);
// Each channel truncated toward zero after scaling by 255, limited to 0..255.
[[nodiscard]] uint32_t EncodePixel(const quill::FloatColour& colour);
// As EncodePixel, packed as a colour word.
[[nodiscard]] uint32_t EncodeColour(const quill::FloatColour& colour);
[[nodiscard]] quill::FloatColour DecodePixel(uint32_t pixel);
// a becomes k * b + (1 - k) * a; a stays when k < 0.00001 and becomes b
// exactly when k is 1.
void BlendColour(quill::FloatColour& a, const quill::FloatColour& b, float k);

namespace quill {

// One channel of EncodePixel: trunc(value * 255) limited to 0..255. Values
// below 0 and NaN give 0.
[[nodiscard]] inline uint32_t encodeChannel(float value) {
    const float scaled = value * 255.0f;
    if (!(scaled >= 0.0f))
        return 0;
    if (scaled >= 255.0f)
        return 255;
    return uint32_t(scaled);
}

// A colour word (red low) as a pixel (red in bits 16-23) and back: the same
// three bytes in the other order.
[[nodiscard]] constexpr uint32_t colourWordToPixel(uint32_t colourWord) {
    return ((colourWord & 0xFFu) << 16) | (colourWord & 0xFF00u) | ((colourWord >> 16) & 0xFFu);
}

} // namespace quill
