/*
 * Maps a locale name to one of a few keyboard language codes by its prefix. The current locale is
 * taken from the first non-empty of LC_ALL, LC_CTYPE and LANG, with English as the default.
 */
#include "platform/KeyboardLayout.h"

#include <cstdlib>

namespace quill {

namespace {

constexpr int English = 0x0409;
constexpr int Japanese = 0x0411;
constexpr int Korean = 0x0412;
constexpr int ChineseSimplified = 0x0804;
constexpr int ChineseSingapore = 0x1004;
constexpr int ChineseTraditional = 0x0404;
constexpr int ChineseHongKong = 0x0C04;

} // namespace

// Prefixes are tried in order, so "ja_JP.UTF-8" gives Japanese; a bare "zh" or any Chinese region
// not listed falls through to English.
int keyboardLanguageOfLocale(std::string_view locale) {
    const auto starts = [&](std::string_view prefix) { return locale.starts_with(prefix); };
    if (starts("ja"))
        return Japanese;
    if (starts("ko"))
        return Korean;
    if (starts("zh_CN"))
        return ChineseSimplified;
    if (starts("zh_SG"))
        return ChineseSingapore;
    if (starts("zh_TW"))
        return ChineseTraditional;
    if (starts("zh_HK"))
        return ChineseHongKong;
    return English;
}

int currentKeyboardLanguage() {
    // Checked in POSIX precedence order, LC_ALL first; an empty value counts as unset.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return keyboardLanguageOfLocale(value);
    // With none of the three set, English is used.
    return English;
}

} // namespace quill
