#pragma once

#include <cstdint>
#include <string_view>

// Properties of the one-byte character set ids that tag every character of a
// KStr, and the stored forms of Unicode values inside those sets.
//
// Every id has a byte width (1, 2 or 4: the bytes one character occupies in a
// string) and a kind:
//   kind 0  the code is the character's bytes in a code page, or a value
//           private to the library (marks, style commands, controls);
//   kind 2  the code is a Unicode value of at most 16 bits in a stored form
//           that never contains a byte below 0x20 (so never the escape byte);
//   kind 4  a Unicode value beyond the 16-bit range, in the width-4 form with
//           the plane in bits 16 to 22.
struct KCharSet {
    static constexpr uint8_t Default = 0x20;           // "Latin (Basic)": ASCII and Latin-1 bytes
    static constexpr uint8_t Latin = 0x21;
    static constexpr uint8_t Vietnamese = 0x22;
    static constexpr uint8_t LatinExt = 0x23;
    static constexpr uint8_t Greek = 0x24;
    static constexpr uint8_t GreekPolytonic = 0x25;
    static constexpr uint8_t GreekExt = 0x26;
    static constexpr uint8_t Cyrillic = 0x27;
    static constexpr uint8_t CyrillicExt = 0x28;
    static constexpr uint8_t Hebrew = 0x2E;
    static constexpr uint8_t HebrewExt = 0x2F;
    static constexpr uint8_t Arabic = 0x30;
    static constexpr uint8_t Thai = 0x34;
    static constexpr uint8_t JapaneseKanji = 0x35;     // code page 932, two bytes
    static constexpr uint8_t JapaneseHankaku = 0x36;   // code page 932, one byte
    static constexpr uint8_t JapaneseUnicode = 0x37;
    static constexpr uint8_t Korean = 0x39;            // code page 949, two bytes
    static constexpr uint8_t KoreanUnicode = 0x3A;
    static constexpr uint8_t TraditionalChinese = 0x3B; // code page 950, two bytes
    static constexpr uint8_t TraditionalChineseUnicode = 0x3C;
    static constexpr uint8_t SimplifiedChinese = 0x3D;  // code page 936, two bytes
    static constexpr uint8_t SimplifiedChineseUnicode = 0x3E;
    static constexpr uint8_t Cjk = 0x40;
    static constexpr uint8_t RawByte = 0xF0;           // appended as a bare byte, without escapes
    static constexpr uint8_t Unicode16Wide = 0xF7;     // "Unicode (16-4)"
    static constexpr uint8_t Unicode32 = 0xF8;         // "Unicode (32-4)", beyond U+FFFF
    static constexpr uint8_t Unicode16 = 0xFA;         // "Unicode (16-2)", up to U+3FFF
    static constexpr uint8_t Control = 0xFC;
    static constexpr uint8_t Mark = 0xFD;
    static constexpr uint8_t Hidden = 0xFF;            // style commands: skipped, never counted

    // Bytes per character: 1, 2 or 4.
    static int Width(uint8_t id);
    // 0, 2 or 4 as described above.
    static int Kind(uint8_t id);
    static bool IsUnicode(uint8_t id) { return Kind(id) != 0; }
    // The set's display name; empty for ids without one.
    static std::string_view Name(uint8_t id);

    // The stored code of Unicode value u in a set of the Unicode kind, in the
    // form of the set's width. A width-2 set holds values up to U+3FFF.
    static uint32_t EncodeUnicode(uint32_t u, uint8_t id);
    // The Unicode value of a stored code of a Unicode-kind set.
    static uint32_t DecodeUnicode(uint32_t stored, uint8_t id);
};

// Codes of the control set (KCharSet::Control): the control characters U+0000
// to U+001F are stored as code + 0x20; the rest are the library's own marks.
struct KControl {
    static constexpr uint8_t Offset = 0x20;
    static constexpr uint8_t Tab = 0x29;
    static constexpr uint8_t Lf = 0x2A;
    static constexpr uint8_t Cr = 0x2D;
    static constexpr uint8_t Escape = 0x3B;
    static constexpr uint8_t CrLf = 0x40;         // a CR LF pair held as one character
    static constexpr uint8_t Continuation = 0x41; // a wrapped line, no text of its own
    static constexpr uint8_t EndOfText = 0x5A;
};
