/*
 * Tests the free functions over KStr: slicing by 1-based character position, finding and counting
 * characters, Latin-1 case mapping, trimming, replacing characters, adding a folder separator,
 * parsing integers and dumping the stored form. Positions count characters, not bytes, so strings
 * that mix sets are sliced at whole characters. The escapes each slice needs are checked against
 * the stored bytes. Out-of-range arguments give empty results or 0, never an error.
 */
#include "base/KStrFunctions.h"

#include "KStrPrinter.h"
#include "base/KCharSet.h"
#include "base/KStrCompare.h"

#include <gtest/gtest.h>

namespace {

// Greek small alpha in the stored form of the Greek set, so that a string using it needs escapes
// around it.
const KChar kAlpha(KCharSet::EncodeUnicode(0x03B1, KCharSet::Greek), KCharSet::Greek);

// Positions start at 1: in "molecule", Mid(3, 3) takes characters 3 to 5, "lec". Position 0 or one
// past the end gives an empty slice, and lengths that run past the end are cut short.
TEST(KStrFunctions, SlicesByPosition) {
    const KStr text("molecule");
    EXPECT_EQ(KStr(Left(text, 3)), "mol");
    EXPECT_EQ(KStr(Left(text, 99)), "molecule");
    EXPECT_TRUE(Left(text, 0).IsEmpty());
    EXPECT_EQ(KStr(Mid(text, 3, 3)), "lec");
    EXPECT_EQ(KStr(Mid(text, 7, 5)), "le");
    EXPECT_TRUE(Mid(text, 9, 1).IsEmpty());
    EXPECT_TRUE(Mid(text, 0, 1).IsEmpty());
    EXPECT_EQ(KStr(From(text, 5)), "cule");
    EXPECT_TRUE(From(text, 9).IsEmpty());
    EXPECT_EQ(KStr(Right(text, 4)), "cule");
    EXPECT_EQ(KStr(Right(text, 20)), "molecule");
    EXPECT_TRUE(Right(text, -1).IsEmpty());

    KStr mixed("x");
    mixed.AppendChar(kAlpha);
    mixed.AppendText("yz");
    const KStr right(Right(mixed, 3));
    EXPECT_EQ(right.Count(), 3);
    // The slice begins with the alpha, so its bytes must open with an escape into the Greek set.
    EXPECT_EQ(right.Data()[0], 0x1B); // starts in the Greek set
    KStr joined(Left(mixed, 1));
    joined.Append(From(mixed, 2));
    // Slicing at character positions and joining the parts again rebuilds the same characters,
    // with no escapes lost or doubled.
    EXPECT_EQ(joined, mixed);
}

TEST(KStrFunctions, FindAndCountCharacters) {
    const KStr text("a.b.c");
    EXPECT_EQ(FindChar(text, KChar('.')), 2);
    EXPECT_EQ(FindChar(text, KChar('.'), 3), 4);
    EXPECT_EQ(FindChar(text, KChar('.'), 1, 2), 4);
    // A start of -1 still finds the dot at 4, and a fourth argument of 2 skips the first dot and
    // returns 4. A miss or a start past the end returns 0.
    EXPECT_EQ(FindChar(text, KChar('.'), -1), 4);
    EXPECT_EQ(FindChar(text, KChar('a'), 1, 1, KMatch::Different), 2);
    EXPECT_EQ(FindChar(text, KChar('x')), 0);
    EXPECT_EQ(FindChar(text, KChar('.'), 9), 0);
    EXPECT_EQ(CountChar(text, KChar('.')), 2);
    // A character matches only if its set matches too, so a '.' in the control set is not found in
    // default-set text.
    EXPECT_EQ(CountChar(text, KChar('.', KCharSet::Control)), 0);
}

TEST(KStrFunctions, CaseMappingTouchesOnlyLetters) {
    KStr text("abc XYZ \xE0\xF7\xFE\xFF");
    // Only letters with a case partner in Latin-1 change: E0 and FE map to C0 and DE. F7, the
    // division sign, stays, and so does FF, whose capital lies outside Latin-1.
    Upper(text);
    EXPECT_EQ(text, "ABC XYZ \xC0\xF7\xDE\xFF");
    Lower(text);
    EXPECT_EQ(text, "abc xyz \xE0\xF7\xFE\xFF");

    // A Latin-1 letter held in a Unicode set changes; code-page bytes and
    // control marks that happen to look like letters do not.
    KStr other;
    other.AppendChar(KChar(KCharSet::EncodeUnicode(0xE9, 0x21), 0x21));
    // The byte C1 in the half-width set would be a Latin-1 letter in the default set, but it is
    // left alone here.
    other.AppendChar(KChar(0xC1, KCharSet::JapaneseHankaku));
    other.AppendChar(KChar(KControl::Continuation, KCharSet::Control));
    Upper(other);
    KStr expected;
    expected.AppendChar(KChar(KCharSet::EncodeUnicode(0xC9, 0x21), 0x21));
    expected.AppendChar(KChar(0xC1, KCharSet::JapaneseHankaku));
    expected.AppendChar(KChar(KControl::Continuation, KCharSet::Control));
    EXPECT_EQ(other, expected);
    Lower(other);
    // Lower gives back é, so the result equals the expected string only when case is ignored.
    EXPECT_EQ(Compare(other, expected, KCase::Ignore), 0);
}

TEST(KStrFunctions, TrimRemovesTheCharacterAtTheChosenEnds) {
    struct Case {
        const char* text;
        KTrimSide sides;
        const char* expected;
    };
    const Case cases[] = {
        {"   ", KTrimSide::Both, ""},      {"  a  ", KTrimSide::Both, "a"},
        {"  a b  ", KTrimSide::Left, "a b  "}, {"  a b  ", KTrimSide::Right, "  a b"},
        {"a", KTrimSide::Both, "a"},       {"", KTrimSide::Both, ""},
    };
    for (const Case& c : cases) {
        KStr text(c.text);
        KStr editable(text);
        Trim(editable, KChar(' '), c.sides);
        EXPECT_EQ(editable, c.expected) << '"' << c.text << '"';
    }
    KStr dashes("--x--");
    KStr editable(dashes);
    // With no side given, both ends are trimmed.
    Trim(editable, KChar('-'));
    EXPECT_EQ(editable, "x");
}

TEST(KStrFunctions, ReplaceCharAndFolderSeparator) {
    KStr path;
    path.AppendText("a\\b\\c");
    EXPECT_EQ(ReplaceChar(path, KChar('\\'), KChar('/')), 2);
    EXPECT_EQ(path, "a/b/c");
    // Each slash becomes a two-byte Greek code inside escapes, but the character count stays 5.
    EXPECT_EQ(ReplaceChar(path, KChar('/'), kAlpha), 2);
    EXPECT_EQ(path.Count(), 5);
    EXPECT_EQ(CountChar(path, kAlpha), 2);

    KStr folder;
    folder.AppendText("/tmp");
    // A '/' is added only when the string does not already end in one, and an empty string stays
    // empty.
    EnsureBackslash(folder);
    EXPECT_EQ(folder, "/tmp/");
    EnsureBackslash(folder);
    EXPECT_EQ(folder, "/tmp/");
    KStr empty;
    EnsureBackslash(empty);
    EXPECT_EQ(empty, "");
}

TEST(KStrFunctions, ParseIntReadsSignAndDigits) {
    struct Case {
        const char* text;
        int base;
        int32_t value;
    };
    // Leading spaces are skipped, and one optional sign is read. Reading stops at the first
    // character that is not a digit in the base. A base outside 2 to 36 gives 0. "4294967297"
    // gives 1, because the value wraps at 2^32.
    const Case cases[] = {
        {" -12x", 10, -12}, {"ff", 16, 255},   {"FF", 16, 255},        {"z", 36, 35},
        {"9", 8, 0},        {"+7", 10, 7},     {"", 10, 0},            {"12 3", 10, 12},
        {"101", 2, 5},      {"10", 1, 0},      {"10", 37, 0},          {"4294967297", 10, 1},
        {"-", 10, 0},       {"  +", 10, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseInt(KStr(c.text), c.base), c.value) << '"' << c.text << "\" base " << c.base;
}

TEST(KStrFunctions, DumpEscapedShowsTheStoredForm) {
    KStr text("a");
    text.AppendChar(KChar(0x82A0, KCharSet::JapaneseKanji));
    text.AppendChar(kAlpha);
    text.AppendText("\xE9");
    text.AppendChar(KChar(KControl::Lf, KCharSet::Control));
    const KStr dump = DumpEscaped(text);
    // Each set switch shows as [old:new] in hex. Non-ASCII codes in the default and Unicode sets
    // show as (hex). Code-page bytes are copied raw, and a control shows its stored code, so LF
    // appears as '*'.
    EXPECT_EQ(dump.Bytes(), "a[20:35]\x82\xA0[35:24](83B1)[24:20](E9)[20:FC]*[FC:20]");
}

} // namespace
