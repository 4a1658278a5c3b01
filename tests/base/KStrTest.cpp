#include "base/KStr.h"

#include "KStrPrinter.h"
#include "base/KCharSet.h"
#include "base/KStrCompare.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace {

using quill::test::BytesOf;
using Bytes = std::vector<uint8_t>;

// Greek small alpha (U+03B1) in the width-2 stored form of set 0x24.
const KChar kAlpha(KCharSet::EncodeUnicode(0x03B1, KCharSet::Greek), KCharSet::Greek);
const KChar kBeta(KCharSet::EncodeUnicode(0x03B2, KCharSet::Greek), KCharSet::Greek);

// Every string begins and ends in the default set: a leading escape may only
// leave it and a trailing one must come back to it.
void ExpectWellFormed(const KStr& text) {
    const Bytes bytes = BytesOf(text);
    if (bytes.size() >= 3 && bytes[0] == 0x1B) {
        EXPECT_EQ(bytes[2], 0x20) << "opening escape must leave the default set";
    }
    const size_t n = bytes.size();
    if (n >= 3 && bytes[n - 3] == 0x1B) {
        EXPECT_EQ(bytes[n - 2], 0x20) << "closing escape must return to the default set";
    }
}

TEST(KStrStorage, FirstAppendAllocatesOneStepWithZeroedSpare) {
    KStr text;
    EXPECT_EQ(text.Flags(), KMem::Owned);
    EXPECT_EQ(text.Data(), nullptr);
    EXPECT_STREQ(text.CStr(), "");
    text.AppendText("abc");
    EXPECT_EQ(text.Capacity(), 32);
    EXPECT_EQ(text.Length(), 3);
    EXPECT_EQ(text.Count(), 3);
    for (int i = 3; i < 34; ++i)
        EXPECT_EQ(text.Data()[i], 0) << "byte " << i;
}

TEST(KStrStorage, ReserveRoundsUpToTheNextStepStrictlyAbove) {
    KStr text;
    EXPECT_EQ(text.Reserve(31), 32);
    EXPECT_EQ(text.Reserve(32), 32); // enough already
    EXPECT_EQ(text.Reserve(33), 64);
    text.AppendText("keep");
    EXPECT_EQ(text.Reserve(64), 64);
    EXPECT_EQ(text.Reserve(65), 96);
    EXPECT_EQ(text.Bytes(), "keep");
    EXPECT_EQ(text.Reserve(200, KReserve::Discard), 224);
    EXPECT_EQ(text.Length(), 0);
}

TEST(KStrStorage, LengthCountEmptyAndFree) {
    KStr text;
    text.AppendText("hello");
    EXPECT_FALSE(text.SetLength(33));
    EXPECT_FALSE(text.SetLength(-1));
    EXPECT_TRUE(text.SetLength(2));
    EXPECT_STREQ(text.CStr(), "he");
    text.SetCount(100);
    EXPECT_EQ(text.Count(), text.Capacity());
    text.SetCount(-5);
    EXPECT_EQ(text.Count(), 0);
    text.Empty();
    EXPECT_EQ(text.Length(), 0);
    EXPECT_EQ(text.Capacity(), 32);
    text.Free();
    EXPECT_EQ(text.Capacity(), 0);
    EXPECT_EQ(text.Data(), nullptr);
}

TEST(KStrStorage, RoomGrowsOwnedStringsOnlyAndLongRunsStayLinear) {
    KStr owned;
    EXPECT_EQ(owned.Room(40), 40);
    KStr view = KStr::View("fixed");
    EXPECT_EQ(view.Room(1), 0);
    char buffer[10];
    KStr fixed{std::span<char>(buffer)};
    EXPECT_EQ(fixed.Room(100), 8);

    // Appending one byte at a time must not move the block every 32 bytes.
    KStr grown;
    int moves = 0;
    const uint8_t* block = nullptr;
    for (int i = 0; i < 100000; ++i) {
        grown.AppendChar(KChar('x'));
        if (grown.Data() != block) {
            ++moves;
            block = grown.Data();
        }
    }
    EXPECT_EQ(grown.Count(), 100000);
    EXPECT_LT(moves, 40);
}

TEST(KStrView, LiteralViewRefusesChanges) {
    const char* literal = "molecule";
    KStr view = KStr::View(literal);
    EXPECT_EQ(view.Flags(), KMem::ReadOnly | KMem::External);
    EXPECT_EQ(view.CStr(), literal);
    EXPECT_EQ(view.Length(), 8);
    EXPECT_EQ(view.Capacity(), 8);
    EXPECT_EQ(view.Count(), 8);
    EXPECT_EQ(view.Append(KStr("x")), 0);
    EXPECT_EQ(view.AppendCodePage("x", 256), 0);
    EXPECT_EQ(view.AppendChar(KChar('x')), 0);
    EXPECT_EQ(view.AppendText("x", KAppendMode::Assign), 0);
    EXPECT_FALSE(view.SetLength(2));
    view.Empty();
    EXPECT_EQ(view.Length(), 8);
    EXPECT_STREQ(literal, "molecule");
}

TEST(KStrView, TextIsCopiedAndCopiesOfAViewOwnTheirBytes) {
    KStr text("abc");
    EXPECT_TRUE(text.IsOwned());
    text += "d";
    EXPECT_EQ(text, "abcd");
    KStr view = KStr::View("abc");
    KStr copy(view);
    EXPECT_EQ(copy.Flags(), KMem::Owned);
    copy.AppendText("d");
    EXPECT_EQ(copy, "abcd");
    KStr assigned;
    assigned = view;
    EXPECT_TRUE(assigned.IsOwned());
    // Assigning to a view makes it an owned string rather than refusing.
    KStr target = KStr::View("old");
    target = KStr::View("new");
    target += "er";
    EXPECT_EQ(target, "newer");
}

TEST(KStrValue, CopyMoveAndSelfAssignmentKeepCharacters) {
    KStr original;
    original.AppendText("ab");
    original.AppendChar(kAlpha);
    KStr copy = original;
    EXPECT_EQ(BytesOf(copy), BytesOf(original));
    EXPECT_NE(copy.Data(), original.Data());

    const uint8_t* block = copy.Data();
    KStr moved(std::move(copy));
    EXPECT_EQ(moved.Data(), block);
    EXPECT_EQ(moved.Count(), 3);
    EXPECT_EQ(copy.Length(), 0); // NOLINT(bugprone-use-after-move): a moved-from string is empty

    moved = moved;
    EXPECT_EQ(moved, original);
    moved.Append(moved);
    EXPECT_EQ(moved.Count(), 6);
    moved.Append(moved, KAppendMode::Assign);
    EXPECT_EQ(moved.Count(), 6);
}

TEST(KStrEncoding, GreekCharacterIsWrappedInEscapes) {
    KStr text;
    text.AppendText("ab");
    text.AppendChar(kAlpha);
    const uint32_t code = kAlpha.code;
    const Bytes oneGreek = {'a', 'b', 0x1B, 0x24, 0x20, uint8_t(code >> 8), uint8_t(code),
                            0x1B, 0x20, 0x24};
    EXPECT_EQ(BytesOf(text), oneGreek);
    EXPECT_EQ(text.Length(), 10);
    EXPECT_EQ(text.Count(), 3);

    // The second character reuses the open run: only its code and a new
    // closing escape are added.
    text.AppendChar(kBeta);
    EXPECT_EQ(text.Length(), 12);
    EXPECT_EQ(text.Count(), 4);
    EXPECT_EQ(text.Data()[7], uint8_t(kBeta.code >> 8));
    ExpectWellFormed(text);
}

TEST(KStrEncoding, JoiningAddsOneEscapePairBetweenSets) {
    KStr greek;
    greek.AppendChar(kAlpha);
    greek.AppendChar(kBeta);
    KStr text("ab");
    KStr joined(text);
    joined.Append(greek);
    const Bytes expected = {'a',  'b',  0x1B, 0x24, 0x20, uint8_t(kAlpha.code >> 8),
                            uint8_t(kAlpha.code), uint8_t(kBeta.code >> 8), uint8_t(kBeta.code),
                            0x1B, 0x20, 0x24};
    EXPECT_EQ(BytesOf(joined), expected);
    EXPECT_EQ(joined.Count(), 4);

    // Back into the default set: the closing escape becomes the switch.
    joined.AppendText("c");
    EXPECT_EQ(joined.Length(), 13);
    EXPECT_EQ(joined.Data()[9], 0x1B);
    EXPECT_EQ(joined.Data()[12], 'c');
}

TEST(KStrEncoding, RepeatedHiddenAndEscapeCharacters) {
    KStr text;
    EXPECT_EQ(text.AppendChar(KChar('-'), 5), 5);
    EXPECT_EQ(text, "-----");
    // Hidden characters (style commands) are stored but not counted.
    text.AppendChar(KChar('b', KCharSet::Hidden));
    EXPECT_EQ(text.Count(), 5);
    EXPECT_EQ(text.Length(), 5 + 3 + 1 + 3);
    // An escape byte can only be a control character.
    KStr escape;
    escape.AppendChar(KChar(0x1B));
    EXPECT_EQ(BytesOf(escape), (Bytes{0x1B, 0xFC, 0x20, 0x3B, 0x1B, 0x20, 0xFC}));
    EXPECT_EQ(escape.AppendChar(KChar(0x1B41, KCharSet::JapaneseKanji)), 0);
    EXPECT_EQ(escape.AppendChar(KChar('a', 0x05)), 0);
    EXPECT_EQ(escape.Count(), 1);
}

TEST(KStrFixedBuffer, KeepsWholeCharactersAndStaysWellFormed) {
    char buffer[12]; // ten bytes of text and two for the terminators
    KStr fixed{std::span<char>(buffer)};
    EXPECT_EQ(fixed.Flags(), KMem::External);
    EXPECT_EQ(fixed.Capacity(), 10);
    fixed.AppendText("ab");
    fixed.AppendChar(kAlpha);
    EXPECT_EQ(fixed.Length(), 10);

    // No room for another Greek character with its closing escape.
    EXPECT_EQ(fixed.AppendChar(kBeta), 0);
    EXPECT_EQ(fixed.Length(), 10);
    ExpectWellFormed(fixed);

    // A joined text is cut at the last whole character that fits with the
    // escapes it needs, never inside a character or an escape.
    KStr greek;
    for (int i = 0; i < 5; ++i)
        greek.AppendChar(kAlpha);
    fixed.Append(greek, KAppendMode::Assign);
    EXPECT_EQ(fixed.Count(), 2);
    EXPECT_EQ(fixed.Length(), 3 + 4 + 3);
    ExpectWellFormed(fixed);
    EXPECT_STREQ(fixed.CStr(), reinterpret_cast<const char*>(fixed.Data()));

    fixed.AppendText("0123456789xyz", KAppendMode::Assign);
    EXPECT_EQ(fixed, "0123456789");
    EXPECT_EQ(std::strlen(fixed.CStr()), 10u);
}

TEST(KStrFixedBuffer, CodePageImportStopsWithoutGaps) {
    char buffer[8];
    KStr fixed{std::span<char>(buffer)};
    // "ab", a kanji, then "c": the kanji needs 2 + 6 escape bytes and does
    // not fit, so "c" must not follow "ab" as if nothing were missing.
    const char bytes[] = "ab\x88\x9F" "c";
    fixed.AppendCodePage(bytes, 512);
    EXPECT_EQ(fixed, "ab");
    ExpectWellFormed(fixed);
}

TEST(KStrFixedBuffer, AssignmentKeepsTheBuffer) {
    char buffer[6];
    KStr fixed{std::span<char>(buffer)};
    fixed = KStr("longer text");
    EXPECT_EQ(fixed.Data(), reinterpret_cast<uint8_t*>(buffer));
    EXPECT_EQ(fixed, "long");
    char tiny[1];
    KStr none{std::span<char>(tiny)};
    EXPECT_EQ(none.AppendText("x"), 0);
    EXPECT_STREQ(none.CStr(), "");
}

TEST(KStrCodePage, ControlBytesAndLineFeedsByClass) {
    KStr text;
    text.AppendCodePage("a\tb\r\n", 256);
    // TAB and CR are controls, LF stays a plain byte in class 256.
    EXPECT_EQ(BytesOf(text), (Bytes{'a', 0x1B, 0xFC, 0x20, 0x29, 0x1B, 0x20, 0xFC, 'b', 0x1B,
                                    0xFC, 0x20, 0x2D, 0x1B, 0x20, 0xFC, 0x0A}));
    EXPECT_EQ(text.Count(), 5);
    text.AppendCodePage("x\n", 0, KAppendMode::Assign);
    EXPECT_EQ(BytesOf(text), (Bytes{'x', 0x1B, 0xFC, 0x20, 0x2A, 0x1B, 0x20, 0xFC}));
}

TEST(KStrCodePage, DoubleByteClassesCutCharactersBySet) {
    struct Case {
        int codePageClass;
        const char* bytes;
        uint8_t set;
    };
    // One two-byte character and "A" in each East Asian class.
    const Case cases[] = {
        {512, "\x88\x9F" "A", KCharSet::JapaneseKanji},
        {513, "\xB0\xA1" "A", KCharSet::Korean},
        {514, "\xD2\xBB" "A", KCharSet::SimplifiedChinese},
        {515, "\xA4\x40" "A", KCharSet::TraditionalChinese},
    };
    for (const Case& c : cases) {
        KStr text;
        text.AppendCodePage(c.bytes, c.codePageClass);
        const Bytes expected = {0x1B, c.set, 0x20, uint8_t(c.bytes[0]), uint8_t(c.bytes[1]),
                                0x1B, 0x20, c.set, 'A'};
        EXPECT_EQ(BytesOf(text), expected) << "class " << c.codePageClass;
        EXPECT_EQ(text.Count(), 2);
    }
    KStr halfWidth;
    halfWidth.AppendCodePage("\xB1\xB2", 512);
    EXPECT_EQ(BytesOf(halfWidth), (Bytes{0x1B, 0x36, 0x20, 0xB1, 0xB2, 0x1B, 0x20, 0x36}));
}

TEST(KStrCodePage, ALeadByteWithoutTrailNeverSwallowsAControl) {
    KStr text;
    // A lead byte before LF, and one at the very end.
    text.AppendCodePage("\x88\n\x88", 512);
    EXPECT_EQ(text.Count(), 3);
    EXPECT_EQ(BytesOf(text), (Bytes{0x1B, 0x36, 0x20, 0x88, 0x1B, 0x20, 0x36, 0x0A, 0x1B, 0x36,
                                    0x20, 0x88, 0x1B, 0x20, 0x36}));
    KStr korean;
    korean.AppendCodePage("\xB0", 513);
    EXPECT_EQ(BytesOf(korean), (Bytes{0xB0}));
}

TEST(KStrPlain, ControlsComeBackAsBytes) {
    KStr text;
    text.AppendChar(KChar(KControl::CrLf, KCharSet::Control));
    text.AppendChar(KChar(KControl::Continuation, KCharSet::Control));
    text.AppendText("x");
    text.AppendChar(KChar(KControl::Tab, KCharSet::Control));
    KStr plain;
    EXPECT_EQ(plain.Length(), 0);
    EXPECT_EQ(text.ToPlain(plain, 256), 4);
    EXPECT_EQ(plain.Bytes(), "\r\nx\t");
    EXPECT_EQ(plain.Count(), 4);
}

TEST(KStrUtf8, AsciiAndLatin1RoundTrip) {
    const std::string text = "Caf\xC3\xA9 na\xC3\xAFve \xC2\xBD";
    KStr imported;
    EXPECT_EQ(imported.FromUtf8(text, KCharSet::Default), 12);
    EXPECT_EQ(imported.Bytes(), "Caf\xE9 na\xEFve \xBD");
    EXPECT_EQ(imported.ToUtf8(), text);

    KStr ascii = KStr::Utf8("plain ASCII", KCharSet::Default);
    EXPECT_EQ(ascii.Bytes(), "plain ASCII");
    EXPECT_EQ(ascii.Count(), 11);
    KStr target;
    EXPECT_EQ(ascii.ToUtf8(target), 11);
    EXPECT_EQ(target.Bytes(), "plain ASCII");
}

TEST(KStrUtf8, LineEndsAndControlsFollowTheWideRules) {
    KStr text = KStr::Utf8("a\r\nb\rc\nd\te", KCharSet::Default);
    EXPECT_EQ(text.Count(), 9);
    EXPECT_EQ(text.ToUtf8(), "a\r\nb\rc\nd\te");
    KStr plain;
    text.ToPlain(plain, 256);
    EXPECT_EQ(plain.Bytes(), "a\r\nb\rc\nd\te");
}

TEST(KStrUtf8, InvalidBytesBecomeReplacementCharacters) {
    KStr text = KStr::Utf8("a\xC3(\xED\xA0\x80z\xF4\x90\x80\x80", KCharSet::Default);
    const std::string back = text.ToUtf8();
    // Truncated, surrogate and out-of-range sequences each give U+FFFD per byte.
    EXPECT_EQ(back.substr(0, 5), "a\xEF\xBF\xBD(");
    EXPECT_EQ(back.find("z"), 1 + 3 + 1 + 9u);
    EXPECT_EQ(text.Count(), 1 + 1 + 1 + 3 + 1 + 4);
}

TEST(KStrCompare, CharactersDecideNotBytes) {
    KStr greek;
    greek.AppendChar(kAlpha);
    KStr split;
    split.AppendChar(kAlpha);
    split.AppendText("");
    EXPECT_EQ(greek, split);
    EXPECT_LT(Compare(KStr("ab"), KStr("abc")), 0);
    EXPECT_GT(Compare(KStr("b"), KStr("abc")), 0);
    // Set id is the major key: any Greek character sorts after default-set text.
    EXPECT_GT(Compare(greek, KStr("\xFF")), 0);
    EXPECT_EQ(Compare(KStr("ABC"), KStr("abc"), KCase::Ignore), 0);
    EXPECT_EQ(Compare(KStr("\xE9"), KStr("\xC9"), KCase::Ignore), 0);
    EXPECT_NE(Compare(KStr("\xF7"), KStr("\xD7"), KCase::Ignore), 0);
    EXPECT_TRUE(KStr("abc") == "abc");
    EXPECT_LT(CompareText(KStr("abc"), "abd"), 0);
}

} // namespace
