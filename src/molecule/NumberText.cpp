#include "molecule/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace quill {
namespace {

constexpr bool isCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

constexpr char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// strtod on a copy of the text: for the rare forms the fast path leaves to
// the C library (hexadecimal, infinity, NaN, and values out of range).
double strtodCopy(std::string_view text) {
    const std::string copy(text);
    return std::strtod(copy.c_str(), nullptr);
}

// The bytes strtod could consume as infinity or NaN: "infinity" and
// "nan(...)" are the longest, and a NaN's payload does not change the value.
constexpr size_t kLongestNamedForm = 64;

} // namespace

int32_t parseInteger(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && isCSpace(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    // Magnitudes are gathered in unsigned 64 bits and clamped the way strtol
    // clamps, so that the final narrowing matches atoi on every input.
    constexpr uint64_t kPositiveLimit = uint64_t(std::numeric_limits<int64_t>::max());
    const uint64_t limit = negative ? kPositiveLimit + 1 : kPositiveLimit;
    uint64_t magnitude = 0;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        const uint64_t digit = uint64_t(text[at] - '0');
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    const int64_t value = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
    return static_cast<int32_t>(value);
}

double parseDecimal(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && isCSpace(text[at]))
        ++at;
    const size_t numberStart = at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    const std::string_view body = text.substr(at);
    if (body.empty())
        return 0.0;

    const bool hexPrefix = body.size() > 2 && body[0] == '0' && lowerAscii(body[1]) == 'x' &&
                           (isHexDigit(body[2]) || body[2] == '.');
    const char first = lowerAscii(body[0]);
    if (hexPrefix)
        return strtodCopy(text.substr(numberStart));
    if (first == 'i' || first == 'n')
        return strtodCopy(text.substr(numberStart, kLongestNamedForm));
    // from_chars takes its own minus sign; a second sign is no number.
    if (!isDigit(body[0]) && body[0] != '.')
        return 0.0;

    double value = 0.0;
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (error == std::errc::result_out_of_range)
        return strtodCopy(text.substr(numberStart, size_t(end - text.data()) - numberStart));
    if (error != std::errc())
        return 0.0;
    return negative ? -value : value;
}

float narrowToFloat(double value) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    // Half a unit in the last place above the largest float: IEEE rounding
    // gives the largest float below it and infinity from it on.
    constexpr double kOverflowThreshold = kLargest + 0x1p103;
    const double magnitude = std::fabs(value);
    if (!(magnitude > kLargest)) // also NaN, which converts as NaN
        return static_cast<float>(value);
    const float bound = magnitude < kOverflowThreshold ? std::numeric_limits<float>::max()
                                                       : std::numeric_limits<float>::infinity();
    return value > 0 ? bound : -bound;
}

int32_t truncateToInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

} // namespace quill
