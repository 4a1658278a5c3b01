/*
 * Tests how a locale name is turned into a code page and a language id, how a code page gives a
 * class and a preferred character set, and how SetTextLocale feeds the global getters. The fixture
 * resets the process-wide override after each test, so other tests that read the locale do not see
 * it.
 */
#include "base/KTextLocale.h"

#include "base/KCharSet.h"

#include <gtest/gtest.h>

namespace {

// Puts the environment's locale back after each test.
class KTextLocaleTest : public ::testing::Test {
protected:
    void TearDown() override { quill::SetTextLocale(""); }
};

TEST_F(KTextLocaleTest, LocalesGiveCodePagesAndLanguages) {
    struct Case {
        const char* locale;
        int codePage;
        int languageId;
    };
    // The region decides the language id, for example zh_CN gives 2052 and zh_SG gives 4100. An
    // encoding suffix or an @ modifier is ignored. Unknown names, a bare "zh" and the C and POSIX
    // locales fall back to 1252 and 1033.
    const Case cases[] = {
        {"ja_JP.UTF-8", 932, 1041}, {"zh_CN.UTF-8", 936, 2052}, {"zh_SG", 936, 4100},
        {"ko_KR.UTF-8", 949, 1042}, {"zh_TW.UTF-8", 950, 1028}, {"zh_HK.UTF-8@x", 950, 3076},
        {"en_US.UTF-8", 1252, 1033}, {"en_GB", 1252, 2057},      {"de_AT.UTF-8", 1252, 3079},
        {"ru_RU.UTF-8", 1252, 1049}, {"C", 1252, 1033},          {"POSIX", 1252, 1033},
        {"zh", 1252, 1033},          {"xx_YY", 1252, 1033},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quill::CodePageForLocale(c.locale), c.codePage) << c.locale;
        EXPECT_EQ(quill::LanguageIdForLocale(c.locale), c.languageId) << c.locale;
    }
}

TEST_F(KTextLocaleTest, CodePageDecidesClassPreferredSetAndUiLanguage) {
    // The four East Asian double-byte code pages get classes 512 to 515, and every other page
    // shown falls into class 256.
    EXPECT_EQ(quill::CodePageClassFor(932), 512);
    EXPECT_EQ(quill::CodePageClassFor(949), 513);
    EXPECT_EQ(quill::CodePageClassFor(936), 514);
    EXPECT_EQ(quill::CodePageClassFor(950), 515);
    EXPECT_EQ(quill::CodePageClassFor(1252), 256);
    EXPECT_EQ(quill::CodePageClassFor(437), 256);
    struct Case {
        int codePage;
        uint8_t set;
    };
    // 437 maps to set 0xFA, not to the default set 0x20 that 1252 gets.
    const Case sets[] = {{1252, 0x20}, {1250, 0x21}, {1254, 0x21}, {1257, 0x21}, {1251, 0x27},
                         {1253, 0x24}, {1255, 0x2E}, {1256, 0x30}, {1258, 0x22}, {874, 0x34},
                         {932, 0x35},  {936, 0x3D},  {949, 0x39},  {950, 0x3B},  {437, 0xFA}};
    for (const Case& c : sets)
        EXPECT_EQ(quill::PreferredSetFor(c.codePage), c.set) << c.codePage;
}

TEST_F(KTextLocaleTest, TheOverrideSetsEveryValue) {
    quill::SetTextLocale("ja_JP.UTF-8");
    EXPECT_EQ(AnsiCodePage(), 932);
    EXPECT_EQ(CodePageClass(), 512);
    EXPECT_EQ(UiLanguage(), 1);
    EXPECT_EQ(PreferredSet(), 0x35);
    EXPECT_EQ(KeyboardLanguage(), 1041);
    EXPECT_EQ(KeyboardSet(), 0x35);
    quill::SetTextLocale("ko_KR");
    EXPECT_EQ(UiLanguage(), 2);
    EXPECT_EQ(CodePageClass(), 513);
    EXPECT_EQ(KeyboardSet(), 0x39);
    // Greek keeps code page 1252, so the preferred set stays the default set. The keyboard set
    // follows the language and is the Greek set.
    quill::SetTextLocale("el_GR.UTF-8");
    EXPECT_EQ(PreferredSet(), 0x20); // code page 1252
    EXPECT_EQ(KeyboardSet(), 0x24);  // but a Greek keyboard
}

} // namespace
