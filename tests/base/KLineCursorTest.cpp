/*
 * Tests of KLineCursor, which walks a KStr line by line. A text with n separators has n + 1 lines,
 * so a trailing separator or an empty text still yields one empty line. GoToLine jumps to a line
 * numbered from 1, and any separator character can be chosen. A cursor over a string it may change
 * can also delete and insert at its current line.
 */
#include "base/KLineCursor.h"

#include "KStrPrinter.h"
#include "base/KStr.h"
#include "base/KStrFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the current line before the first NextLine, so even an empty text gives one line, then
// checks the cursor stopped at the end.
std::vector<std::string> Lines(const KStr& text) {
    std::vector<std::string> lines;
    KLineCursor cursor(text);
    do {
        lines.push_back(KStr(cursor.CurrentLine()).ToUtf8());
    } while (cursor.NextLine());
    EXPECT_TRUE(cursor.AtEnd());
    return lines;
}

TEST(KLineCursor, SplitsAtEverySeparator) {
    EXPECT_EQ(Lines(KStr("a\nbc\n\nd")), (std::vector<std::string>{"a", "bc", "", "d"}));
    // The trailing separator starts an empty last line.
    EXPECT_EQ(Lines(KStr("a\n")), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(Lines(KStr("")), (std::vector<std::string>{""}));
    EXPECT_EQ(KLineCursor(KStr("a\nb\n")).LineCount(), 3);
    EXPECT_EQ(KLineCursor(KStr("")).LineCount(), 1);
}

TEST(KLineCursor, GoToLineAndOtherSeparators) {
    const KStr text("x=1;y=2;z=3");
    KLineCursor cursor(text, KChar(';'));
    EXPECT_TRUE(cursor.GoToLine(3));
    EXPECT_EQ(cursor.LineNumber(), 3);
    EXPECT_EQ(KStr(cursor.CurrentLine()), "z=3");
    EXPECT_TRUE(cursor.GoToLine(1));
    EXPECT_EQ(KStr(cursor.CurrentLine()), "x=1");
    EXPECT_FALSE(cursor.GoToLine(4));
    EXPECT_TRUE(cursor.AtEnd());
    EXPECT_EQ(cursor.LineNumber(), 3);
    EXPECT_TRUE(cursor.GoToLine(2));
    EXPECT_FALSE(cursor.AtEnd());
}

TEST(KLineCursor, AnEditableCursorEditsTheCurrentLine) {
    KStr text;
    text.AppendText("one\ntwo\nthree");
    KLineCursor cursor(text);
    cursor.GoToLine(2);
    cursor.Delete(4); // "two" and its separator
    EXPECT_EQ(text, "one\nthree");
    EXPECT_EQ(KStr(cursor.CurrentLine()), "three");
    // Left takes all four characters, separator included, so "2nd" becomes its own line before
    // "three".
    cursor.InsertSlice(Left(KStr("2nd\n"), 4));
    EXPECT_EQ(text, "one\n2nd\nthree");
}

} // namespace
