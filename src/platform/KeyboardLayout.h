#pragma once

#include <string_view>

namespace quill {

// The keyboard language as the system's language id (0x0411 Japanese, 0x0412
// Korean, 0x0804 Chinese simplified, 0x0404 Chinese traditional, 0x0C04 Hong
// Kong, 0x0409 English for everything else), taken from a locale name such as
// "ja_JP.UTF-8".
int keyboardLanguageOfLocale(std::string_view locale);

// The same for the process's locale (LC_ALL, LC_CTYPE, then LANG).
int currentKeyboardLanguage();

} // namespace quill
