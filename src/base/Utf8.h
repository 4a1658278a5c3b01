#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quill {

constexpr char32_t kReplacementChar = 0xFFFD;
constexpr char32_t kMaxCodePoint = 0x10FFFF;

// The code point at text[position], moving position past it. A byte that does
// not start a well-formed sequence (overlong forms, surrogates and values
// beyond U+10FFFF included) gives U+FFFD and moves one byte.
char32_t DecodeUtf8(std::string_view text, size_t& position);

// Writes the UTF-8 form of cp (U+FFFD for a surrogate or a value beyond
// U+10FFFF) and returns its length, 1 to 4.
int EncodeUtf8(char32_t cp, uint8_t* out);

// Bytes of the UTF-8 form of cp, as EncodeUtf8 writes it.
int Utf8Length(char32_t cp);

} // namespace quill
