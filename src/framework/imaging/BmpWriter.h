#pragma once

#include "framework/imaging/ImageView.h"
#include "framework/imaging/LittleEndianWriter.h"

#include <cstdint>
#include <vector>

namespace quill::imaging {

// A Windows bitmap file: the picture's own layout behind a 14-byte file
// header, uncompressed. False when the file would pass 4 GiB.
[[nodiscard]] bool writeBmp(const ImageView& image, std::vector<uint8_t>& out);

// The part of a bitmap that icons carry too: the 40-byte information header
// (its height field given, since icons count the mask rows in it), the full
// palette of a palette picture and the pixel rows. extraBytes is added to the
// header's image size (an icon's mask follows the pixels).
void appendBitmapBody(const ImageView& image, int32_t heightField, uint32_t extraBytes,
                      LittleEndianWriter& writer);

// Bytes appendBitmapBody writes before the pixel rows.
[[nodiscard]] uint32_t bitmapHeadersSize(const ImageView& image);

} // namespace quill::imaging
