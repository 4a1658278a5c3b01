/*
 * Turns narrow text and UTF-16 text into UTF-32 for drawing, and maps a font character set to its
 * code page and fontconfig language. decodeCodePage asks codePageOfCharset for the page and sends
 * symbol-set bytes through symbolCharacter. It keeps ASCII bytes as they are and hands other
 * bytes, one or two at a time, to the CodePageConverter. decodeUtf16 joins surrogate pairs itself.
 * Both append to out and put U+FFFD where they cannot read the input.
 */
#include "platform/draw/TextDecoding.h"

#include "base/CodePageConverter.h"
#include "base/KTextLocale.h"
#include "platform/draw/LogicalFont.h"
#include "platform/draw/SymbolEncoding.h"

namespace quill {
namespace {

// The character for bytes the converter turns into 0 and for surrogates without a partner.
constexpr char32_t kReplacement = 0xFFFD;

// A lead byte starts a two-byte character. Code page 932 takes 0x81..0x9F and 0xE0..0xFC, and
// pages 936, 949 and 950 take 0x81..0xFE; every other page is read one byte at a time.
bool isLeadByte(int codePage, uint8_t byte) {
    switch (codePage) {
    case 932:
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950:
        return byte >= 0x81 && byte <= 0xFE;
    default:
        return false;
    }
}

} // namespace

// Unlisted character sets fall back to 1252, as Ansi does. Default asks AnsiCodePage on every
// call, so it follows the system's setting.
int codePageOfCharset(uint8_t charSet) {
    switch (charSet) {
    case font_charset::Ansi:
        return 1252;
    case font_charset::Default:
        return AnsiCodePage();
    case font_charset::Symbol:
        return 0;
    case font_charset::ShiftJis:
        return 932;
    case font_charset::Hangul:
        return 949;
    case font_charset::Gb2312:
        return 936;
    case font_charset::ChineseBig5:
        return 950;
    case font_charset::Greek:
        return 1253;
    case font_charset::Turkish:
        return 1254;
    case font_charset::Vietnamese:
        return 1258;
    case font_charset::Hebrew:
        return 1255;
    case font_charset::Arabic:
        return 1256;
    case font_charset::Baltic:
        return 1257;
    case font_charset::Russian:
        return 1251;
    case font_charset::Thai:
        return 874;
    case font_charset::EastEurope:
        return 1250;
    default:
        return 1252;
    }
}

// Returns an empty string rather than null for sets without a language.
const char* languageOfCharset(uint8_t charSet) {
    switch (charSet) {
    case font_charset::ShiftJis:
        return "ja";
    case font_charset::Hangul:
        return "ko";
    case font_charset::Gb2312:
        return "zh-cn";
    case font_charset::ChineseBig5:
        return "zh-tw";
    case font_charset::Greek:
        return "el";
    case font_charset::Hebrew:
        return "he";
    case font_charset::Arabic:
        return "ar";
    case font_charset::Russian:
        return "ru";
    case font_charset::Thai:
        return "th";
    case font_charset::Vietnamese:
        return "vi";
    default:
        return "";
    }
}

void decodeCodePage(std::string_view bytes, uint8_t charSet, CodePageConverter& converter,
                    std::u32string& out) {
    const int codePage = codePageOfCharset(charSet);
    // Reserving one character per byte is enough, because a two-byte pair yields a single
    // character.
    out.reserve(out.size() + bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = uint8_t(bytes[i]);
        // The symbol set maps every byte through its own table, including bytes below 0x80.
        if (codePage == 0) {
            out.push_back(symbolCharacter(byte));
            continue;
        }
        // Every code page here keeps ASCII as it is.
        if (byte < 0x80) {
            out.push_back(byte);
            continue;
        }
        // pair[1] stays 0 and length stays 1 when the byte is not a lead byte or is the last byte,
        // so a lead byte at the end is decoded alone.
        uint8_t pair[2] = {byte, 0};
        int length = 1;
        if (isLeadByte(codePage, byte) && i + 1 < bytes.size()) {
            pair[1] = uint8_t(bytes[i + 1]);
            length = 2;
        }
        // A result of 0 counts as no character and becomes U+FFFD.
        const char32_t character = converter.Decode(codePage, pair, length);
        out.push_back(character != 0 ? character : kReplacement);
        // Skips the trail byte of a pair. For example, bytes 0x82 0xA0 in page 932 advance i by 2
        // in all and give one character.
        i += size_t(length - 1);
    }
}

void decodeUtf16(std::u16string_view text, std::u32string& out) {
    out.reserve(out.size() + text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0xD800 || unit > 0xDFFF) {
            out.push_back(unit);
            continue;
        }
        const bool high = unit <= 0xDBFF;
        // A high surrogate joins the next unit only when that unit is a low surrogate. A lone low
        // surrogate, or a high one that is last or followed by anything else, gives U+FFFD, and
        // the following unit is then read on its own.
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            out.push_back(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
            continue;
        }
        out.push_back(kReplacement);
    }
}

} // namespace quill
