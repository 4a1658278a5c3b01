#pragma once

#include <cstddef>
#include <cstdint>

namespace quill {

// Long texts are scanned and copied in pieces of this size, so that the bytes
// a scan reads are still in the cache when they are copied.
constexpr size_t kScanChunk = 4096;

// Length of the leading run of printable ASCII bytes (0x20..0x7F): text that
// enters a string as itself.
size_t PrintableAsciiPrefix(const uint8_t* bytes, size_t length);

// Copies the leading run of printable ASCII bytes to `target` (room for
// `length` bytes) while finding it, in one pass, and returns its length.
size_t CopyPrintableAsciiPrefix(const uint8_t* bytes, size_t length, uint8_t* target);

// Length of the leading run of ASCII bytes other than the escape byte: stored
// text that leaves a string as itself.
size_t PlainAsciiPrefix(const uint8_t* bytes, size_t length);

// Whether code-page text keeps LF as a plain byte, and whether bytes from
// 0x80 up are plain (single-byte code pages) or start other characters.
enum class KeepLf : uint8_t { No, Yes };
enum class HighBytes : uint8_t { Plain, Lead };

// Length of the leading run of code-page bytes that go to the default set as
// they are: no control byte (but LF when kept), no high byte when high bytes lead double-byte characters.
size_t CodePageTextPrefix(const uint8_t* bytes, size_t length, KeepLf keepLf, HighBytes high);

} // namespace quill
