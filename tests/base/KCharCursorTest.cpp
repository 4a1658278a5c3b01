/*
 * Tests KCharCursor, which walks a KStr one character at a time through bytes that mix character
 * sets separated by escape sequences. The tests cover stepping both ways across escapes and
 * positioning with GoTo and Move. They also cover Find, and deleting, inserting and replacing
 * characters together with the escapes each edit needs. Further tests check that read-only text
 * refuses edits, that slices can be taken between positions, and that random bytes are walked
 * without reading past their end. Index counts visible characters from 1. Once the cursor steps
 * off either end, IsOff is true and Current gives KChar(0, 0x20).
 */
#include "base/KCharCursor.h"

#include "KStrPrinter.h"
#include "base/KCharSet.h"
#include "base/KStr.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using quill::test::BytesOf;
using Bytes = std::vector<uint8_t>;

// The hidden 'b' is skipped when visible characters are counted, as the GoTo test shows.
const KChar kAlpha(KCharSet::EncodeUnicode(0x03B1, KCharSet::Greek), KCharSet::Greek);
const KChar kKanji(0x8ABF, KCharSet::JapaneseKanji);
const KChar kStyle('b', KCharSet::Hidden);

// "a", alpha, kanji, "b": three set changes, so every step crosses an escape.
KStr MixedText() {
    KStr text;
    text.AppendText("a");
    text.AppendChar(kAlpha);
    text.AppendChar(kKanji);
    text.AppendText("b");
    return text;
}

// Every forward step but the last crosses an escape, and the last step leaves the text at index 5
// for four characters.
TEST(KCharCursor, WalksBothWaysAcrossEscapes) {
    const KStr text = MixedText();
    KCharCursor cursor(text);
    EXPECT_TRUE(cursor.IsReadOnly());
    const std::vector<KChar> forward = {KChar('a'), kAlpha, kKanji, KChar('b')};
    for (size_t i = 0; i < forward.size(); ++i) {
        EXPECT_EQ(cursor.Current(), forward[i]);
        EXPECT_EQ(cursor.Index(), int(i + 1));
        cursor.StepNext();
        if (i + 1 < forward.size()) {
            EXPECT_TRUE(cursor.State() & KCharCursor::CrossedEscape);
        }
    }
    EXPECT_TRUE(cursor.IsOff());
    EXPECT_EQ(cursor.Index(), 5);
    EXPECT_EQ(cursor.Current(), KChar(0, 0x20));

    // Back from the end: each escape's previous-set byte gives the set
    // before it, with no walk from the start.
    for (size_t i = forward.size(); i-- > 0;) {
        EXPECT_EQ(cursor.StepBack(), forward[i]);
        EXPECT_EQ(cursor.Index(), int(i + 1));
        EXPECT_EQ(cursor.Width(), KCharSet::Width(forward[i].set));
    }
    // One more step back leaves the start at index 0, and StepNext from there returns the first
    // character again.
    cursor.StepBack();
    EXPECT_TRUE(cursor.IsOff());
    EXPECT_EQ(cursor.Index(), 0);
    EXPECT_EQ(cursor.StepNext(), KChar('a'));
}

// The leading hidden marker is current at index 0, and GoTo(n) lands on the nth visible character.
// GoTo(-2) counts from the end, so with three visible characters it lands on 2.
TEST(KCharCursor, GoToMoveAndHiddenCharacters) {
    KStr text;
    text.AppendChar(kStyle);
    text.AppendText("ab");
    text.AppendChar(kStyle);
    text.AppendText("c");
    KCharCursor cursor(text);
    EXPECT_EQ(cursor.Current(), kStyle); // the first character, hidden or not
    EXPECT_EQ(cursor.Index(), 0);
    EXPECT_EQ(cursor.GoTo(1), 1);
    EXPECT_EQ(cursor.Current(), KChar('a'));
    EXPECT_EQ(cursor.GoTo(3), 3);
    EXPECT_EQ(cursor.Current(), KChar('c'));
    EXPECT_EQ(cursor.GoTo(-2), 2);
    EXPECT_EQ(cursor.Current(), KChar('b'));
    // StepNext stops on the hidden marker without changing Index, and StepBack with KHidden::Skip
    // passes over it.
    EXPECT_EQ(cursor.StepNext(), kStyle);
    EXPECT_EQ(cursor.Index(), 2);
    EXPECT_EQ(cursor.StepBack(KHidden::Skip), KChar('b'));
    // Move stops at the last character and returns the steps it took: from 'b' only one, to 'c'.
    // GoTo past the end returns 0 and leaves the cursor off.
    EXPECT_EQ(cursor.Move(5), 1);
    EXPECT_EQ(cursor.Current(), KChar('c'));
    EXPECT_EQ(cursor.GoTo(4), 0);
    EXPECT_TRUE(cursor.IsOff());
    EXPECT_EQ(cursor.GoTo(0), 0);
    EXPECT_EQ(cursor.Move(-1), 0);

    // A cursor on an empty string starts off, and ToLast keeps it off.
    KStr empty;
    KCharCursor none(empty);
    EXPECT_TRUE(none.IsOff());
    EXPECT_TRUE(none.ToLast() == KChar(0, 0x20) && none.IsOff());
}

// Find(ch, direction, nth) returns the index of the nth match, counting the current character as
// the first candidate. From 'a', the second '-' forward is at 4. From 'b' at index 3 there is no
// fourth '-', so Find returns 0 and the cursor does not move.
TEST(KCharCursor, FindRestsOnAMatchOrStaysWhereItWas) {
    const KStr text("a-b-c-d");
    KCharCursor cursor(text);
    EXPECT_EQ(cursor.Find(KChar('-'), 1, 2), 4);
    EXPECT_EQ(cursor.Current(), KChar('-'));
    EXPECT_EQ(cursor.Find(KChar('-'), 1, 1), 4); // the current character counts
    EXPECT_EQ(cursor.Find(KChar('a'), -1), 1);
    EXPECT_EQ(cursor.Find(KChar('a'), 1, 1, KMatch::Different), 2);
    cursor.GoTo(3);
    EXPECT_EQ(cursor.Find(KChar('-'), 1, 4), 0);
    EXPECT_EQ(cursor.Index(), 3);
    EXPECT_EQ(cursor.Current(), KChar('b'));
    EXPECT_EQ(cursor.Find(KChar('z')), 0);
    EXPECT_EQ(cursor.Find(KChar('-'), 0), 0); // no direction
    cursor.GoTo(0);
    EXPECT_EQ(cursor.Find(KChar('d')), 7);
}

// Once alpha is removed, 'a' and 'b' are both in the default set, so the escapes around alpha go
// too. Delete(-1) then removes the current 'b', which leaves the cursor off.
TEST(KCharCursor, DeletingTheOnlyForeignCharacterLeavesNoEscape) {
    KStr text;
    text.AppendText("a");
    text.AppendChar(kAlpha);
    text.AppendText("b");
    KCharCursor cursor(text);
    cursor.GoTo(2);
    EXPECT_EQ(cursor.Delete(1), 1);
    EXPECT_EQ(BytesOf(text), (Bytes{'a', 'b'}));
    EXPECT_EQ(text.Count(), 2);
    EXPECT_EQ(cursor.Current(), KChar('b'));
    EXPECT_EQ(cursor.Index(), 2);
    EXPECT_EQ(cursor.Delete(-1), 1);
    EXPECT_EQ(text, "a");
    EXPECT_TRUE(cursor.IsOff());
}

// Inserting alpha between two default-set bytes takes 8 bytes: an escape into the Greek set, the
// two code bytes, and an escape back. Each escape is 0x1B, then the new set, then the previous
// set. The cursor stays on 'b', now at index 3.
TEST(KCharCursor, InsertingAddsTheEscapesTheSetsNeed) {
    KStr text("ab");
    KStr editable(text);
    KCharCursor cursor(editable);
    cursor.GoTo(2);
    EXPECT_EQ(cursor.InsertChar(kAlpha), 8); // the code and two escapes
    EXPECT_EQ(cursor.Current(), KChar('b'));
    EXPECT_EQ(cursor.Index(), 3);
    EXPECT_EQ(BytesOf(editable), (Bytes{'a', 0x1B, 0x24, 0x20, uint8_t(kAlpha.code >> 8),
                                        uint8_t(kAlpha.code), 0x1B, 0x20, 0x24, 'b'}));
    // Next to a character of the same set no escape is added.
    cursor.StepBack();
    // Next to the first alpha, only the two code bytes are added.
    EXPECT_EQ(cursor.InsertChar(kAlpha), 2);
    EXPECT_EQ(editable.Count(), 4);

    // At the ends.
    cursor.GoTo(0);
    // Inserting at index 0 and at Count()+1 places characters before the first and after the last.
    cursor.InsertChar(KChar('<'));
    cursor.GoTo(editable.Count() + 1);
    cursor.InsertChar(KChar('>'));
    EXPECT_EQ(editable.Count(), 6);
    KCharCursor check(editable);
    EXPECT_EQ(check.Current(), KChar('<'));
    EXPECT_EQ(check.ToLast(), KChar('>'));
    const Bytes bytes = BytesOf(editable);
    EXPECT_EQ(Bytes(bytes.end() - 2, bytes.end()), (Bytes{'b', '>'}));
}

// The slice reads from the very text that is being grown. Its first three characters go in before
// 'b', and the bytes must equal those of the same text built by appending.
TEST(KCharCursor, InsertingAPieceOfItself) {
    KStr text = MixedText();
    KCharCursor cursor(text);
    cursor.GoTo(4);
    const KSlice middle = KCharCursor(text).SliceCount(3);
    EXPECT_EQ(cursor.InsertSlice(middle), 3);
    EXPECT_EQ(text.Count(), 7);
    KStr expected;
    expected.AppendText("a");
    expected.AppendChar(kAlpha);
    expected.AppendChar(kKanji);
    expected.AppendText("a");
    expected.AppendChar(kAlpha);
    expected.AppendChar(kKanji);
    expected.AppendText("b");
    EXPECT_EQ(BytesOf(text), BytesOf(expected));
}

// Replacing with a character of the same set returns 1. Replacing with the kanji returns 2 and
// keeps both the index and the character count. PutCode changes the current code in place.
TEST(KCharCursor, ReplaceKeepsOrChangesTheSet) {
    KStr text("abc");
    KCharCursor cursor(text);
    cursor.GoTo(2);
    EXPECT_EQ(cursor.Replace(KChar('B')), 1);
    EXPECT_EQ(text, "aBc");
    EXPECT_EQ(cursor.Replace(kKanji), 2);
    EXPECT_EQ(cursor.Current(), kKanji);
    EXPECT_EQ(cursor.Index(), 2);
    EXPECT_EQ(text.Count(), 3);
    EXPECT_TRUE(cursor.PutCode(0x8A40));
    EXPECT_FALSE(cursor.PutCode(0x1B41)); // would hold the escape byte
    cursor.StepNext();
    EXPECT_EQ(cursor.Current(), KChar('c'));
}

// A cursor on a const KStr, or on a view flagged ReadOnly and External, refuses every edit and
// returns 0 or false.
TEST(KCharCursor, ReadOnlyCursorsAndViewsRefuseEdits) {
    const KStr owned("abc");
    KCharCursor readOnly(owned);
    EXPECT_EQ(readOnly.Delete(1), 0);
    EXPECT_EQ(readOnly.InsertChar(KChar('x')), 0);
    EXPECT_FALSE(readOnly.PutCode('x'));
    KStr view = KStr::View("abc");
    KCharCursor onView(view);
    EXPECT_TRUE(onView.IsReadOnly());
    EXPECT_EQ(onView.Replace(kAlpha), 0);
    EXPECT_EQ(view.Flags(), KMem::ReadOnly | KMem::External);
}

// Here SliceBetween covers indexes 2 through 3, the two cursors' positions. SliceCount(-2) takes
// two characters ending at the current one. SliceCount(10) from index 2 stops at the end after 3
// characters, and SliceToEnd includes the current character. A cursor on a different string gives
// an empty slice.
TEST(KCharCursor, SlicesBetweenCursors) {
    const KStr text = MixedText();
    KCharCursor first(text);
    first.GoTo(2);
    KCharCursor last(text);
    last.GoTo(3);
    const KStr between(last.SliceBetween(first));
    KStr expected;
    expected.AppendChar(kAlpha);
    expected.AppendChar(kKanji);
    EXPECT_EQ(BytesOf(between), BytesOf(expected));
    EXPECT_EQ(KStr(last.SliceCount(-2)), expected);
    EXPECT_EQ(KStr(first.SliceCount(10)).Count(), 3);
    EXPECT_EQ(KStr(last.SliceToEnd()).Count(), 2);
    const KStr other("zz");
    EXPECT_TRUE(first.SliceBetween(KCharCursor(other)).IsEmpty());
}

// Bytes nobody encoded (files can hold anything) must never be read beyond.
TEST(KCharCursor, MalformedBytesAreWalkedSafely) {
    // The fixed seed gives the same bytes on every run. Roughly a third of the bytes are escape
    // bytes, so cut-off and malformed escapes are common.
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        std::vector<uint8_t> bytes(size_t(random() % 24));
        for (uint8_t& byte : bytes)
            byte = random() % 3 == 0 ? 0x1B : uint8_t(random());
        KStr text;
        KStrSegment segment;
        segment.bytes = bytes.data();
        segment.length = int(bytes.size());
        segment.count = int(bytes.size());
        text.AppendSegment(segment);
        KCharCursor cursor(text);
        int steps = 0;
        // The step limits end the loops even if IsOff never becomes true, and the backward loop
        // runs five steps beyond the forward count so the start edge is exercised as well.
        while (!cursor.IsOff() && steps++ < 100)
            cursor.StepNext();
        while (steps-- > -5)
            cursor.StepBack();
        cursor.GoTo(3);
        cursor.Delete(2);
        cursor.InsertChar(kAlpha);
        (void)text.ToUtf8();
        (void)text.ToWide();
    }
}

} // namespace
