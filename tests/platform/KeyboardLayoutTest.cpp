/*
 * Checks that keyboardLanguageOfLocale gives each of the Japanese, Korean and three Chinese
 * locales (CN, TW, HK) its own value, and that German, "C" and the empty name all fall back to
 * 0x0409.
 */
#include "platform/KeyboardLayout.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(KeyboardLayoutTest, TheLocaleNamesTheKeyboardLanguage) {
    struct Case {
        const char* locale;
        int language;
    };
    for (const Case& c :
         {Case{"ja_JP.UTF-8", 0x0411}, Case{"ko_KR.UTF-8", 0x0412}, Case{"zh_CN.UTF-8", 0x0804},
          Case{"zh_TW.Big5", 0x0404}, Case{"zh_HK.UTF-8", 0x0C04}, Case{"de_DE.UTF-8", 0x0409},
          Case{"C", 0x0409}, Case{"", 0x0409}})
        EXPECT_EQ(keyboardLanguageOfLocale(c.locale), c.language) << c.locale;
}

} // namespace
} // namespace quill
