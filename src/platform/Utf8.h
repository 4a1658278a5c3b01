#pragma once

#include <string>
#include <string_view>

namespace quill {

// The code points of UTF-8 text. Malformed, overlong and surrogate sequences
// each give U+FFFD, so that typed or dropped bytes can never be misread.
std::u32string decodeUtf8(std::string_view text);

// UTF-8 of one code point (U+FFFD for values that are not characters).
std::string encodeUtf8(char32_t code);

} // namespace quill
