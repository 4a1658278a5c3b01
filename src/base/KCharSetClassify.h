#pragma once

#include "base/KChar.h"

#include <cstdint>
#include <optional>

namespace quill {
class CodePageConverter;
}

// Where Unicode text goes when it enters a KStr: the set and stored code of a
// code point, given the preferred set of the system (KStr::FromWide and
// FromUtf8 apply it to every character). The first rule that applies decides:
//
//   1  above U+FFFF                               0xF8
//   2  combining marks, U+2FF0..U+2FFF            the preferred set if Unicode, else 0xFA
//   3  hiragana and katakana                      code page 932, else 0x37
//   4  half-width katakana                        code page 932, else rule 16
//   5-9  Greek, Cyrillic, Hebrew, Arabic          their sets, by repertoire and preference
//   10 U+0020..U+00FF                             0x20 (0x21 or 0x22 when preferred)
//   11 Latin extended                             0x21/0x22 in the repertoire, else 0x23
//   12 IPA 0x29, Armenian 0x2A
//   13 Georgian                                   0x2B, 0x2C, 0x2D
//   14 Hangul, CJK extension A                    code page 949, else 0x3A
//   15 CJK                                        the preferred East Asian code page, else
//                                                 its Unicode set; 0x40 without one
//   16 symbols, Kanbun, Kangxi, the script blocks, Yijing
//   17 anything else                              0xFA up to U+3FFF, 0xF7 above
//
// A CJK ideograph above U+3FFF that code page 932 lacks goes to 0x40 under a
// Japanese preference, since the Japanese Unicode set holds only values up to
// U+3FFF.
KChar ClassifyUnicode(char32_t u, uint8_t preferredSet);
KChar ClassifyUnicode(char32_t u, uint8_t preferredSet, quill::CodePageConverter& converter);

// The character u in a code page: one byte in singleByteSet or a lead and
// trail byte (lead * 256 + trail) in doubleByteSet; nothing when the code page
// lacks it. A single byte is only taken into the default set when it is u
// itself (the default set is Latin-1).
std::optional<KChar> TryCodePage(char32_t u, int codePage, uint8_t singleByteSet,
                                 uint8_t doubleByteSet);
std::optional<KChar> TryCodePage(char32_t u, int codePage, uint8_t singleByteSet,
                                 uint8_t doubleByteSet, quill::CodePageConverter& converter);

// U+0020..U+017F and the 330 further code points of the common Windows glyph
// list (WGL4).
bool InWindowsRepertoire(char32_t u);
// The CJK ideograph, symbol and punctuation ranges.
bool IsCjk(char32_t u);
// The set of the script block table (U+0700..U+197F), or 0 outside it.
uint8_t ScriptBlockSet(char32_t u);
