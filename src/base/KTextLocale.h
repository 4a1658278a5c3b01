#pragma once

#include <cstdint>
#include <string_view>

// The system's text settings, as they follow from the locale (LC_ALL, then
// LC_CTYPE, then LANG), worked out on first use and kept for the run:
//
//   AnsiCodePage      ja -> 932, zh_CN/zh_SG -> 936, ko -> 949,
//                     zh_TW/zh_HK -> 950, anything else 1252
//   CodePageClass     932 -> 512, 936 -> 514, 949 -> 513, 950 -> 515, else 256
//   UiLanguage        1 (Japanese) with code page 932, else 2 (English)
//   PreferredSet      the set shared characters go to when text is imported
//   KeyboardLanguage  the Windows language id of the locale's language
//   KeyboardSet       the set typed text goes to (LanguageSet of the above)
int AnsiCodePage();
int CodePageClass();
int UiLanguage();
uint8_t PreferredSet();
int KeyboardLanguage();
uint8_t KeyboardSet();

namespace quill {

// Replaces the locale the settings above follow, e.g. "ja_JP.UTF-8"; an empty
// name goes back to the environment. For tests and the command line; call it
// before other threads use text.
void SetTextLocale(std::string_view localeName);

// The pure rules behind the settings above.
int CodePageForLocale(std::string_view localeName);
int LanguageIdForLocale(std::string_view localeName);
int CodePageClassFor(int codePage);
uint8_t PreferredSetFor(int codePage);

} // namespace quill
