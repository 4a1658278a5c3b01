#pragma once

#include <cstddef>
#include <cstdint>

namespace quill {

// Length of the leading run of printable ASCII bytes (0x20..0x7F): text that
// enters a string as itself.
size_t PrintableAsciiPrefix(const uint8_t* bytes, size_t length);

// Length of the leading run of ASCII bytes other than the escape byte: stored
// text that leaves a string as itself.
size_t PlainAsciiPrefix(const uint8_t* bytes, size_t length);

} // namespace quill
