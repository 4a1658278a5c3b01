#pragma once

#include "framework/imaging/ImageFormat.h"

#include <cstdint>
#include <string_view>
#include <vector>

class KDIB;
class KStr;

// Writes the picture to the file at `path` in export format 1 to 9, or with
// format 0 in the format the path's extension selects, letter case aside.
// Silent on failure (the picture viewer shows nothing); the result says
// whether the file was written, for callers that report it. Nothing is
// written for other numbers, unknown extensions or pictures that cannot be
// encoded.
bool SaveImageFile(const KDIB& image, const KStr& path, int number);

// Encodes the picture in the kit format, writing the file at `path` (unless
// null) and filling `memoryOutput` (unless null; untouched on failure) with
// the same bytes. Pictures of more than 8 bits that are not 24-bit go through
// a 24-bit copy; palette pictures hand over their palette. True when
// everything asked for was done.
bool EncodeImage(const KDIB& image, const KStr* path, std::vector<uint8_t>* memoryOutput,
                 quill::imaging::ImageFormat kitFormat);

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
