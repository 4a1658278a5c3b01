#include "base/KStr.h"

#include "KStrPrinter.h"
#include "base/KCharCursor.h"
#include "base/KCharSet.h"
#include "base/KTextLocale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quill::test::BytesOf;
using Bytes = std::vector<uint8_t>;

std::vector<uint8_t> SetsOf(const KStr& text) {
    std::vector<uint8_t> sets;
    KCharCursor cursor(text);
    for (; !cursor.IsOff(); cursor.StepNext())
        sets.push_back(cursor.Current().set);
    return sets;
}

TEST(KStrWide, CrLfIsOneControlCharacterBothWays) {
    KStr text;
    EXPECT_EQ(text.FromWide(u"a\r\nb\rc\n", KCharSet::Default), 6);
    EXPECT_EQ(BytesOf(text), (Bytes{'a', 0x1B, 0xFC, 0x20, 0x40, 0x1B, 0x20, 0xFC, 'b', 0x1B, 0xFC,
                                    0x20, 0x2D, 0x1B, 0x20, 0xFC, 'c', 0x1B, 0xFC, 0x20, 0x2A,
                                    0x1B, 0x20, 0xFC}));
    EXPECT_EQ(text.ToWide(), u"a\r\nb\rc\n");
    KStr plain;
    text.ToPlain(plain, 256);
    EXPECT_EQ(plain.Bytes(), "a\r\nb\rc\n");
}

TEST(KStrWide, ExportFillsTheTargetBlock) {
    KStr text = KStr::Utf8("a\xCE\xB1", KCharSet::Default); // "a" and Greek alpha
    KStr wide;
    EXPECT_EQ(text.ToWide(wide), 2);
    EXPECT_EQ(wide.Length(), 4);
    EXPECT_EQ(wide.Count(), 2);
    EXPECT_EQ(std::u16string(wide.WStr()), u"a\u03B1");
}

TEST(KStrWide, ControlMarksAndPrivateSets) {
    KStr text;
    text.AppendChar(KChar(KControl::Continuation, KCharSet::Control));
    text.AppendChar(KChar('b', KCharSet::Hidden));       // a style command: private
    text.AppendChar(KChar(0x4142, KCharSet::Mark));      // a vector mark: private
    text.AppendText("z");
    EXPECT_EQ(text.ToWide(), u"!z");
    EXPECT_EQ(text.ToUtf8(), "!z");
    KStr plain;
    text.ToPlain(plain, 256);
    EXPECT_EQ(plain.Bytes(), "bABz"); // the continuation mark is dropped
}

TEST(KStrWide, CodePageTextLeavesAsUnicode) {
    KStr text;
    text.AppendCodePage("\x8A\xBF" "A\xB1", 512); // kanji, "A", half-width katakana a
    EXPECT_EQ(SetsOf(text), (std::vector<uint8_t>{0x35, 0x20, 0x36}));
    EXPECT_EQ(text.ToWide(), u"\u6F22A\uFF71");
    EXPECT_EQ(text.ToUtf8(), "\xE6\xBC\xA2" "A\xEF\xBD\xB1");
    KStr bad;
    bad.AppendChar(KChar(0x8120, KCharSet::JapaneseKanji)); // no such character in 932
    bad.AppendText("x");
    EXPECT_EQ(bad.ToWide(), u"x");
}

TEST(KStrWide, SurrogatePairsBecomeOneCharacter) {
    KStr text;
    EXPECT_EQ(text.FromWide(u"a\U0001F600b", KCharSet::Default), 3);
    EXPECT_EQ(SetsOf(text), (std::vector<uint8_t>{0x20, 0xF8, 0x20}));
    EXPECT_EQ(text.ToWide(), u"a\U0001F600b");
    EXPECT_EQ(text.ToUtf8(), "a\xF0\x9F\x98\x80" "b");

    // A lone surrogate is kept as the unit it is, and is no UTF-8.
    const char16_t lone[] = {u'x', 0xD800, u'y', 0};
    text.FromWide(lone, KCharSet::Default);
    EXPECT_EQ(text.Count(), 3);
    EXPECT_EQ(text.ToWide(), std::u16string(lone));
    EXPECT_EQ(text.ToUtf8(), "x\xEF\xBF\xBDy");
}

TEST(KStrWide, FixedTargetsNeverSplitACharacter) {
    const KStr text = KStr::Utf8("ab\xF0\x9F\x98\x80", KCharSet::Default);
    alignas(char16_t) char wideBuffer[2 + 7]; // room for three units and a half
    KStr wide{std::span<char>(wideBuffer)};
    EXPECT_EQ(text.ToWide(wide), 2);
    EXPECT_EQ(std::u16string(wide.WStr()), u"ab");

    char utf8Buffer[2 + 5]; // "ab" and three of the emoji's four bytes
    KStr utf8{std::span<char>(utf8Buffer)};
    EXPECT_EQ(text.ToUtf8(utf8), 2);
    EXPECT_STREQ(utf8.CStr(), "ab");
}

// Printable ASCII is copied in blocks while it is checked: wherever the
// first other byte falls (inside a block, on its edges, in the byte tail),
// the result is that of importing the two parts one after the other, and a
// fixed buffer keeps exactly what fits.
TEST(KStrUtf8, AsciiRunsEndAnywhere) {
    for (size_t run = 0; run <= 140; ++run) {
        std::string text(run, 'x');
        for (size_t i = 0; i < run; ++i)
            text[i] = char(0x20 + (i * 7) % 0x5F);
        const std::string tail = "\xCE\xB1\tz";
        KStr imported;
        EXPECT_EQ(imported.FromUtf8(text + tail, KCharSet::Default), int(run) + 3) << run;
        KStr joined = KStr::Utf8(text, KCharSet::Default);
        joined += KStr::Utf8(tail, KCharSet::Default);
        EXPECT_EQ(imported, joined) << run;
        EXPECT_EQ(imported.ToUtf8(), text + tail) << run;
    }
    char buffer[2 + 100];
    KStr fixed{std::span<char>(buffer)};
    const std::string longText(300, 'q');
    EXPECT_EQ(fixed.FromUtf8(longText, KCharSet::Default), 100);
    EXPECT_EQ(std::string(fixed.CStr()), std::string(100, 'q'));
}

// Latin-1, Latin Extended, Greek, Cyrillic, Hebrew, Arabic, Devanagari, Thai,
// Hangul, kana, half-width katakana, CJK, symbols, a combining mark and an
// emoji, with a CR LF in the middle.
const char kMixed[] =
    "Caf\xC3\xA9 \xC4\x81\xC5\x8B \xCE\xB1\xCE\xB2\xCE\xB3 \xD0\x9F\xD1\x80\xD0\xB8 "
    "\xD7\xA9\xD7\x9C \xD9\x85\xD8\xB1 \xE0\xA4\xA8\xE0\xA4\xAE \xE0\xB8\xAA\xE0\xB8\xA7\r\n"
    "\xED\x95\x9C\xEA\xB5\xAD \xE3\x81\xB2\xE3\x82\xAB \xEF\xBD\xB1 \xE6\xBC\xA2\xE5\xAD\x97"
    "\xE4\xB8\xAD\xE6\x96\x87 \xE2\x98\x85\xE2\x86\x92\xE2\x82\xAC e\xCC\x81 \xF0\x9F\x98\x80";

TEST(KStrUtf8, MixedTextRoundTripsUnderEveryEastAsianPreference) {
    for (uint8_t preferred : {KCharSet::Default, KCharSet::JapaneseKanji,
                              KCharSet::SimplifiedChinese, KCharSet::TraditionalChinese,
                              KCharSet::Korean}) {
        const KStr text = KStr::Utf8(kMixed, preferred);
        EXPECT_EQ(text.ToUtf8(), kMixed) << "preferred " << std::hex << int(preferred);
        const std::u16string wide = text.ToWide();
        KStr again;
        again.FromWide(wide, preferred);
        EXPECT_EQ(again, text) << "preferred " << std::hex << int(preferred);
    }
}

TEST(KStrUtf8, MixedTextLandsInTheSetsOfTheRules) {
    // Sets of the characters of kMixed, in order; only the CJK ideographs
    // follow the preference (each of the four is in every East Asian code page).
    const auto expected = [](uint8_t cjk) {
        const uint8_t d = 0x20;
        return std::vector<uint8_t>{
            d, d, d, d, d,                 // "Café "
            0x21, 0x21, d,                 // Latin Extended
            0x24, 0x24, 0x24, d,           // Greek
            0x27, 0x27, 0x27, d,           // Cyrillic
            0x2E, 0x2E, d,                 // Hebrew
            0x30, 0x30, d,                 // Arabic
            0x44, 0x44, d,                 // Devanagari
            0xFA, 0xFA, 0xFC,              // Thai, CR LF
            0x39, 0x39, d,                 // Hangul
            0x35, 0x35, d,                 // kana
            0x36, d,                       // half-width katakana
            cjk, cjk, cjk, cjk, d,         // CJK
            0x60, 0x5F, 0x5F, d,           // star, arrow, euro
            d, 0xFA, d,                    // combining acute after "e"
            0xF8};                         // emoji
    };
    EXPECT_EQ(SetsOf(KStr::Utf8(kMixed, 0x20)), expected(0x40));
    EXPECT_EQ(SetsOf(KStr::Utf8(kMixed, 0x35)), expected(0x35));
    EXPECT_EQ(SetsOf(KStr::Utf8(kMixed, 0x3D)), expected(0x3D));
    EXPECT_EQ(SetsOf(KStr::Utf8(kMixed, 0x3B)), expected(0x3B));
    EXPECT_EQ(SetsOf(KStr::Utf8(kMixed, 0x39)), expected(0x39));
}

TEST(KStrUtf8, WithoutAPreferenceTheLocaleDecides) {
    quill::SetTextLocale("ja_JP.UTF-8");
    EXPECT_EQ(SetsOf(KStr::Utf8("\xE6\xBC\xA2")), (std::vector<uint8_t>{0x35}));
    quill::SetTextLocale("zh_TW.UTF-8");
    EXPECT_EQ(SetsOf(KStr::Utf8("\xE6\xBC\xA2")), (std::vector<uint8_t>{0x3B}));
    quill::SetTextLocale("C");
    EXPECT_EQ(SetsOf(KStr::Utf8("\xE6\xBC\xA2")), (std::vector<uint8_t>{0x40}));
    quill::SetTextLocale("");
}

} // namespace
