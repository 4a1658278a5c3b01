#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quill {

class CodePageConverter;

// The code page narrow text is read in when it is drawn with a font of the
// character set: 1252 for the ANSI set, the system's code page for the
// default set, the national code pages for the others; 0 for the symbol set,
// whose bytes have a table of their own.
int codePageOfCharset(uint8_t charSet);

// The language fontconfig should match faces for, for the national
// character sets ("ja" for Shift-JIS, ...); empty for the others.
const char* languageOfCharset(uint8_t charSet);

// Appends the characters of code-page bytes to out. Double-byte code pages
// (932, 936, 949, 950) take a lead byte and its trail byte together. Bytes
// the code page cannot convert become U+FFFD, so that a drawn string never
// loses its place.
void decodeCodePage(std::string_view bytes, uint8_t charSet, CodePageConverter& converter,
                    std::u32string& out);

// Appends the characters of UTF-16 text to out; a surrogate without its
// partner becomes U+FFFD.
void decodeUtf16(std::u16string_view text, std::u32string& out);

} // namespace quill
