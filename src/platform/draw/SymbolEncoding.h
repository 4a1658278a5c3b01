#pragma once

#include <cstdint>

namespace quill {

// The character a byte of the symbol character set stands for: Greek
// letters on the Latin letters, mathematical signs, arrows and bracket
// pieces above 0xA0. Bytes without a character give U+FFFD.
char32_t symbolCharacter(uint8_t byte);

} // namespace quill
