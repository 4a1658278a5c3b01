#pragma once

#include <cstdint>
#include <string_view>

// Numbers read from fields of molecule files. The fields are views into a
// line (never zero-terminated), and the conversions behave like the C
// library's atoi and strtod on the same bytes, so a field cut at a column
// boundary reads exactly as far as it goes.
namespace quill {

// Leading white space (space, tab, CR, LF, VT, FF) is skipped, then an
// optional sign and decimal digits up to the first other byte. No digits give
// 0. Out-of-range values end as atoi's do: clamped to 64 bits, then the low
// 32 bits kept.
[[nodiscard]] int32_t parseInteger(std::string_view text);

// Leading white space is skipped, then the longest prefix that forms a
// decimal floating-point number (optional sign, digits with an optional
// point and exponent), or the hexadecimal, infinity and NaN forms. No number
// gives 0.0.
[[nodiscard]] double parseDecimal(std::string_view text);

// The float nearest to value; values beyond the float range become infinite
// rather than undefined.
[[nodiscard]] float narrowToFloat(double value);

// value truncated toward zero, clamped to the int32 range; NaN gives 0.
[[nodiscard]] int32_t truncateToInt(double value);

} // namespace quill
