/*
 * Checks the text-to-number helpers: parseDecimal against strtod and parseInteger against strtol
 * over one table of awkward texts, both on string_views cut out of longer text, and narrowToFloat
 * and truncateToInt on values that do not fit their targets.
 */
#include "molecule/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Texts where the scanners must agree with the C library byte for byte:
// blanks, signs, partial numbers, exponents, garbage, the rare forms.
// clang-format off
const char* const kTexts[] = {
    "",          "   ",        "11.104",     "  -6.504",  "-123.456",    "+7",
    "+-7",       "-+7",        "--7",        " \t\r\n\v\f42", "1e5",    "1e",
    "1e+",       "1.5e-3x",    ".5",         "-.5",       ".",           "-",
    "5.",        "0x1A",       "0x",         "0x.8p1",    "inf",         "-Infinity",
    "nan",       "nan(123)",   "1e400",      "-1e400",    "1e-400",      "abc",
    "12abc",     "007",        "  +0012.50", "\x1b" "5",  "2147483648",  "-2147483649",
    "99999999999", "-99999999999999999999999", "9223372036854775807",   "-9223372036854775808",
    "4294967296", "1,5",       "1 5",        "A0000",     "0001",        "3.14159265358979323846",
};
// clang-format on

TEST(NumberText, DecimalsReadAsStrtodReadsThem) {
    for (const char* text : kTexts) {
        // strtod with no end pointer gives the reference, including inf, hex floats and partial
        // parses such as "1.5e-3x" reading 0.0015.
        const double expected = std::strtod(text, nullptr);
        const double actual = quill::parseDecimal(text);
        // NaN never equals itself, so NaN results are checked with isnan instead.
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(actual)) << '"' << text << '"';
        else
            EXPECT_EQ(actual, expected) << '"' << text << '"';
    }
}

TEST(NumberText, IntegersReadAsAtoiReadsThem) {
    // The reference is strtol in base 10 narrowed to int32_t, so "0x1A" stops at "0" and
    // out-of-range texts are compared after the same narrowing.
    for (const char* text : kTexts)
        EXPECT_EQ(quill::parseInteger(text), int32_t(std::strtol(text, nullptr, 10)))
            << '"' << text << '"';
}

TEST(NumberText, AFieldCutShortReadsOnlyItsOwnBytes) {
    const std::string line = "-13.42339999";
    // Only the first seven bytes, "-13.423", may be read; the digits past the cut must not leak
    // in.
    EXPECT_EQ(quill::parseDecimal(std::string_view(line).substr(0, 7)), -13.423);
    EXPECT_EQ(quill::parseInteger(std::string_view("12345678").substr(2, 3)), 345);
    // "1e" has no exponent digits, so it reads as 1.
    EXPECT_EQ(quill::parseDecimal(std::string_view("1e5").substr(0, 2)), 1.0);
    EXPECT_EQ(quill::parseDecimal(std::string_view()), 0.0);
}

TEST(NumberText, NarrowingAndTruncationAreDefinedForEveryValue) {
    constexpr float kLargest = std::numeric_limits<float>::max();
    EXPECT_EQ(quill::narrowToFloat(1.5), 1.5f);
    EXPECT_EQ(quill::narrowToFloat(double(kLargest)), kLargest);
    // A value just above the float maximum still rounds down to it, while 1e300 overflows to
    // infinity.
    EXPECT_EQ(quill::narrowToFloat(double(kLargest) * (1.0 + 0x1p-26)), kLargest);
    EXPECT_EQ(quill::narrowToFloat(1e300), std::numeric_limits<float>::infinity());
    EXPECT_EQ(quill::narrowToFloat(-1e300), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(quill::narrowToFloat(std::nan(""))));

    // Truncation is toward zero: 1.9 gives 1 and -1.9 gives -1.
    EXPECT_EQ(quill::truncateToInt(1.9), 1);
    EXPECT_EQ(quill::truncateToInt(-1.9), -1);
    EXPECT_EQ(quill::truncateToInt(3.0), 3);
    // Out-of-range values saturate at the int32 limits, and NaN gives 0.
    EXPECT_EQ(quill::truncateToInt(1e12), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(quill::truncateToInt(-1e12), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(quill::truncateToInt(std::nan("")), 0);
}

} // namespace
