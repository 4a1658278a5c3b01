#pragma once

#include "framework/imaging/ImageFormat.h"

#include <array>
#include <string_view>

class KStr;

// The format table's look-ups as the export dialog uses them, on the
// program's text type.

// Sets `extension` to the default extension of format 1 <= number <= 9
// (".bmp" for 1) and returns true; for any other number empties it and
// returns false.
bool ExportExtension(int number, KStr& extension);
// Appends the filter entry of format 1 <= number <= 9 ("Bitmap(*.bmp)|*.bmp|"
// for 1); any other number appends nothing.
void AppendExportFilter(KStr& text, int number);
// The number of the format that recognises the extension, or 0. The match
// is exact: callers pass the extension lower-cased, with its dot.
[[nodiscard]] int ExportFormatOfExtension(const KStr& extension);

namespace quill {

// One of the nine export formats. The number is also the 1-based position
// of the format's entry in the export dialog's filter list.
struct ExportFormatEntry {
    int number;
    std::string_view defaultExtension;
    // Every extension (lower case, with its dot) that selects the format.
    std::array<std::string_view, 2> recognisedExtensions;
    // The dialog's filter entry: label and pattern, each ended by a bar.
    std::string_view filter;
    imaging::ImageFormat kitFormat;
};

inline constexpr std::array<ExportFormatEntry, 9> kExportFormats{{
    {1, ".bmp", {".bmp", ".dib"}, "Bitmap(*.bmp)|*.bmp|", imaging::ImageFormat::Bmp},
    {2, ".jpg", {".jpg", ".jpeg"}, "Jpeg(*.jpg)|*.jpg|", imaging::ImageFormat::Jpeg},
    {3, ".png", {".png"}, "PNG(*.png)|*.png|", imaging::ImageFormat::Png},
    {4, ".gif", {".gif"}, "GIF(*.gif)|*.gif|", imaging::ImageFormat::Gif},
    {5, ".tif", {".tif", ".tiff"}, "TIF(*.tif)|*.tif|", imaging::ImageFormat::Tiff},
    {6, ".ico", {".ico"}, "ICO(*.ico)|*.ico|", imaging::ImageFormat::Ico},
    {7, ".tga", {".tga"}, "TGA(*.tga)|*.tga|", imaging::ImageFormat::Tga},
    {8, ".pcx", {".pcx"}, "PCX(*.pcx)|*.pcx|", imaging::ImageFormat::Pcx},
    {9, ".jp2", {".jp2"}, "Jpeg2000(*.jp2)|*.jp2|", imaging::ImageFormat::Jpeg2000},
}};

// The entry of format number 1 <= number <= 9, or null.
[[nodiscard]] const ExportFormatEntry* exportFormatEntry(int number);

// The number of the format that recognises the extension (exact match:
// lower case, with its dot), or 0.
[[nodiscard]] int exportFormatOfExtension(std::string_view extension);

// The extension part of a path: from the last dot of its file name (the
// part after the last "/") to the end, dot included; empty when the file
// name has no dot.
[[nodiscard]] std::string_view extensionOfPath(std::string_view path);

// The number of the format a path's extension selects, letter case aside,
// or 0 (what SaveImageFile does with format 0).
[[nodiscard]] int exportFormatOfPath(std::string_view path);

} // namespace quill
