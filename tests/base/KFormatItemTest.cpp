/*
 * Tests for KFormatItem, which builds formatted text as an item that can be assigned or appended
 * to a KStr. They cover printf-like number formats with grouping, alignment, sign and padding
 * flags, strings and numbers held as text, double to text, digits in a chosen base, file path
 * parts, and point or size templates. Each case compares the bytes produced with an expected
 * string.
 */
#include "base/KFormatItem.h"

#include "KStrPrinter.h"
#include "base/KCharSet.h"
#include "base/KStr.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <unistd.h>

namespace {

// Copies a KStr's bytes into a std::string so gtest can compare and print them.
std::string Text(const KStr& text) { return std::string(text.Bytes()); }

TEST(KFormatItem, NumberFormats) {
    struct Case {
        int64_t value;
        const char* format;
        KNumberType type;
        const char* expected;
    };
    // With zero padding the width covers the digits after the sign: -42 under %05d gives -00042.
    // "," groups by three, and "=.2" makes '.' the separator with groups of two. The type decides
    // how the bits are read: -1 as Signed32 under %u is 2^32 - 1. 3000000000 as Unsigned32 under
    // %d is 3000000000 - 2^32 = -1294967296. %q, or %s for a number, leaves the format text as it
    // is.
    const Case cases[] = {
        {-42, "%05d", KNumberType::Signed32, "-00042"},
        {1234567, "%,d", KNumberType::Signed32, "1,234,567"},
        {5, "%+d", KNumberType::Signed32, "+5"},
        {-5, "%+d", KNumberType::Signed32, "-5"},
        {12, "[%<6d]", KNumberType::Signed32, "[12    ]"},
        {12, "%6d|", KNumberType::Signed32, "    12|"},
        {-12, "%6d", KNumberType::Signed32, "    -12"},
        {1234567, "%,=.2d", KNumberType::Signed32, "1.23.45.67"},
        {1234, "%07,d", KNumberType::Signed32, "001,234"},
        {1234, "%08,d", KNumberType::Signed32, " 001,234"},
        {1234567, "%12,d", KNumberType::Signed32, "   1,234,567"},
        {255, "0x%04X", KNumberType::Signed32, "0x00FF"},
        {255, "%x", KNumberType::Signed32, "ff"},
        {-1, "%x", KNumberType::Signed32, "ffffffff"},
        {-1, "%u", KNumberType::Signed32, "4294967295"},
        {-1, "%u", KNumberType::Signed64, "18446744073709551615"},
        {3000000000, "%d", KNumberType::Unsigned32, "-1294967296"},
        {8, "%o", KNumberType::Signed32, "10"},
        {5, "%b", KNumberType::Signed32, "101"},
        {'A', "%3c", KNumberType::Signed32, "  A"},
        {42, "%f", KNumberType::Signed32, "42"},
        {42, "%.2f", KNumberType::Signed32, "42.00"},
        {7, "no number", KNumberType::Signed32, "no number"},
        {7, "%q and more", KNumberType::Signed32, "%q and more"},
        {7, "%s", KNumberType::Signed32, "%s"},
        {INT64_MIN, "%d", KNumberType::Signed64, "-9223372036854775808"},
    };
    for (const Case& c : cases) {
        const KStr text = KFormatItem::Number(c.value, c.format, c.type);
        EXPECT_EQ(Text(text), c.expected) << c.format << " of " << c.value;
    }
    // With no format the value prints as signed decimal. With Unsigned32, -3 becomes 2^32 - 3 =
    // 4294967293.
    EXPECT_EQ(Text(KFormatItem::Number(-3)), "-3");
    EXPECT_EQ(Text(KFormatItem::Number(-3, KNumberType::Unsigned32)), "4294967293");
}

// The String type uses the width and '<' alignment but returns "%d" unchanged. NumberText
// reformats a number held as text. Precision cuts digits off instead of rounding: "3.999" becomes
// "3.9". Grouping and padding apply, exponent form keeps its exponent, and text that is not a
// number passes through.
TEST(KFormatItem, StringsAndNumberText) {
    const KStr word("ab");
    EXPECT_EQ(Text(KFormatItem::Number(word, "[%5s]", KNumberType::String)), "[   ab]");
    EXPECT_EQ(Text(KFormatItem::Number(word, "[%<5s]", KNumberType::String)), "[ab   ]");
    EXPECT_EQ(Text(KFormatItem::Number(word, "%d", KNumberType::String)), "%d");
    struct Case {
        const char* number;
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"3.14159", "%.2f", "3.14"},        {"3.999", "%.1f", "3.9"},
        {"-1234.5", "%,.3f", "-1,234.500"}, {"1.5e+20", "%.3f", "1.500e+20"},
        {"12", "%8.1f", "    12.0"},        {"0.5", "%+f", "+0.5"},
        {"7", "%.0f", "7"},                 {"2.5", "%06.1f", "0002.5"},
        {"abc", "%f", "abc"},
    };
    for (const Case& c : cases) {
        const KStr number(c.number);
        EXPECT_EQ(Text(KFormatItem::Number(number, c.format, KNumberType::NumberText)), c.expected)
            << c.format << " of " << c.number;
    }
}

// With no format, trailing zeros and the sign of -0 are dropped, 1e20 takes exponent form, and 15
// significant digits are kept: 1/3 gives fifteen 3s. With %,.2f, 1234.5678 is cut, not rounded, to
// 1,234.56.
TEST(KFormatItem, FloatingPoint) {
    EXPECT_EQ(Text(KFormatItem::Float(0.0)), "0");
    EXPECT_EQ(Text(KFormatItem::Float(-0.0)), "0");
    EXPECT_EQ(Text(KFormatItem::Float(0.1)), "0.1");
    EXPECT_EQ(Text(KFormatItem::Float(2.50)), "2.5");
    EXPECT_EQ(Text(KFormatItem::Float(1e20)), "1e+20");
    EXPECT_EQ(Text(KFormatItem::Float(123456789012345678.0)), "1.23456789012346e+17");
    EXPECT_EQ(Text(KFormatItem::Float(1.0 / 3.0)), "0.333333333333333");
    EXPECT_EQ(Text(KFormatItem::Float(1234.5678, "%,.2f m")), "1,234.56 m");
}

// Base 37 is out of range and gives empty text. The 'A' argument switches to uppercase digits.
// INT64_MIN has no positive int64 counterpart, yet Signed prints it exactly.
TEST(KFormatItem, DigitsInABaseAndRepeats) {
    EXPECT_EQ(Text(KFormatItem::Unsigned(255, 16)), "ff");
    EXPECT_EQ(Text(KFormatItem::Unsigned(255, 16, 'A')), "FF");
    EXPECT_EQ(Text(KFormatItem::Unsigned(0, 2)), "0");
    EXPECT_EQ(Text(KFormatItem::Unsigned(35, 36)), "z");
    EXPECT_EQ(Text(KFormatItem::Unsigned(5, 37)), "");
    EXPECT_EQ(Text(KFormatItem::Signed(-255, 16)), "-ff");
    EXPECT_EQ(Text(KFormatItem::Signed(INT64_MIN, 10)), "-9223372036854775808");
    EXPECT_EQ(Text(KFormatItem::Repeat(KChar('='), 4)), "====");
}

TEST(KFormatItem, AppendOrAssign) {
    KStr text;
    text = KFormatItem::Number(1);
    text += KFormatItem::Number(2);
    EXPECT_EQ(text, "12");
    // Assign replaces the text instead of appending, and returns the new length, 3.
    EXPECT_EQ(text.AppendItem(KFormatItem::Number(345), KAppendMode::Assign), 3);
    EXPECT_EQ(text, "345");
    // An item made from the target itself still sees the old text.
    text = KFormatItem::UpperCopy(KStr("ab\xE9"));
    text += KFormatItem::UpperCopy(text);
    EXPECT_EQ(text, "AB\xC9" "AB\xC9");
    // Trimming the Left side takes off only the leading 'A', so the 'A' in the middle stays.
    text = KFormatItem::TrimmedCopy(text, KChar('A'), KTrimSide::Left);
    EXPECT_EQ(text, "B\xC9" "AB\xC9");
    KStr view = KStr::View("xy");
    // A View string can also be assigned an item.
    view = KFormatItem::UpperCopy(view);
    EXPECT_EQ(view, "XY");
}

TEST(KFormatItem, PathParts) {
    // Folder keeps its trailing slash, Name stops at the last dot so "protein.model" keeps its
    // inner dot, and Drive is empty on this path. A dot in a folder name gives no extension, and a
    // bare name has no folder.
    const KStr path("/home/user/data/protein.model.pdb");
    struct Case {
        int parts;
        const char* expected;
    };
    const Case cases[] = {
        {KPathPart::Drive, ""},
        {KPathPart::Folder, "/home/user/data/"},
        {KPathPart::Name, "protein.model"},
        {KPathPart::Extension, ".pdb"},
        {KPathPart::Name | KPathPart::Extension, "protein.model.pdb"},
        {KPathPart::Drive | KPathPart::Folder | KPathPart::Name, "/home/user/data/protein.model"},
        {KPathPart::All, "/home/user/data/protein.model.pdb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(KFormatItem::PathPart(path, c.parts)), c.expected) << c.parts;
    const KStr dotInFolder("/a.b/c");
    EXPECT_EQ(Text(KFormatItem::PathPart(dotInFolder, KPathPart::Name)), "c");
    EXPECT_EQ(Text(KFormatItem::PathPart(dotInFolder, KPathPart::Extension)), "");
    const KStr bare("file");
    EXPECT_EQ(Text(KFormatItem::PathPart(bare, KPathPart::Folder)), "");
    EXPECT_EQ(Text(KFormatItem::PathPart(bare, KPathPart::Name)), "file");
}

TEST(KFormatItem, ModulePathIsThisProgram) {
    char buffer[PATH_MAX];
    // readlink adds no terminating NUL, so its returned length builds the string. Splitting at the
    // last slash gives the name and the folder with its slash, which ModulePathPart must match.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    ASSERT_GT(length, 0);
    const std::string self(buffer, size_t(length));
    const size_t slash = self.rfind('/');
    EXPECT_EQ(KStr(KFormatItem::ModulePathPart(KPathPart::Name | KPathPart::Extension)).ToUtf8(),
              self.substr(slash + 1));
    EXPECT_EQ(KStr(KFormatItem::ModulePathPart(KPathPart::Drive | KPathPart::Folder)).ToUtf8(),
              self.substr(0, slash + 1));
}

TEST(KFormatItem, PointsAndSizes) {
    // Without a template, Point and Size print "(x,y)". In a template, "\\%" gives a literal
    // percent sign. %x1 and %y1 take the first pair, while for a point %x2 and %w give 0. Size
    // fills %x2 and %y2. An unknown %q and a final lone % print nothing.
    EXPECT_EQ(Text(KFormatItem::Point(3, -4)), "(3,-4)");
    EXPECT_EQ(Text(KFormatItem::Size(640, 480)), "(640,480)");
    EXPECT_EQ(Text(KFormatItem::Point(3, 4, "\\%x=%x")), "%x=3");
    EXPECT_EQ(Text(KFormatItem::Point(3, 4, "%x1 %y1 %x2 %w %q!")), "3 4 0 0 !");
    EXPECT_EQ(Text(KFormatItem::Size(5, 6, "%x2x%y2")), "5x6");
    EXPECT_EQ(Text(KFormatItem::Point(1, 2, "end%")), "end");
}

} // namespace
