#pragma once

#include "framework/imaging/ImageFormat.h"

#include <cstdint>
#include <string_view>
#include <vector>

class KDIB;

namespace quill {

// Writes the picture to the file at utf8Path in export format 1 to 9, or
// with 0 in the format its extension selects (letter case aside). False,
// with nothing written, for any other number, an extension no format
// recognises, a picture that cannot be encoded or a file that cannot be
// written. This is the entry for callers holding UTF-8 paths, such as the
// command line.
[[nodiscard]] bool saveImageFile(const KDIB& image, std::string_view utf8Path, int number);

// Encodes the picture in the kit format and writes it to utf8Path (unless
// empty) and into memoryOutput (unless null; left as it was on failure).
// Pictures of 16 or 32 bits go through a 24-bit copy; palette pictures hand
// over their palette. True when everything asked for was done.
[[nodiscard]] bool encodeImage(const KDIB& image, std::string_view utf8Path,
                               std::vector<uint8_t>* memoryOutput, imaging::ImageFormat format);

} // namespace quill
