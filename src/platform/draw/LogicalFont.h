#pragma once

#include <cstdint>
#include <string>

namespace quill {

// Character set field values of a font description: the code page that
// narrow text drawn with the font is read in.
namespace font_charset {
constexpr uint8_t Ansi = 0;
constexpr uint8_t Default = 1;
constexpr uint8_t Symbol = 2;
constexpr uint8_t ShiftJis = 128;
constexpr uint8_t Hangul = 129;
constexpr uint8_t Gb2312 = 134;
constexpr uint8_t ChineseBig5 = 136;
constexpr uint8_t Greek = 161;
constexpr uint8_t Turkish = 162;
constexpr uint8_t Vietnamese = 163;
constexpr uint8_t Hebrew = 177;
constexpr uint8_t Arabic = 178;
constexpr uint8_t Baltic = 186;
constexpr uint8_t Russian = 204;
constexpr uint8_t Thai = 222;
constexpr uint8_t EastEurope = 238;
} // namespace font_charset

namespace font_weight {
constexpr int DontCare = 0;
constexpr int Normal = 400;
constexpr int SemiBold = 600;
constexpr int Bold = 700;
} // namespace font_weight

// Output precision asking for an outline face, the value rich text uses.
constexpr uint8_t kOutputPrecisionOutline = 4;

// A font as a caller describes it. Height in logical units: negative asks
// for that character (em) height, positive for that cell height (ascent plus
// descent), 0 for the default of 12 pixels of character height. The face name
// is UTF-8; an empty name means the default sans-serif face.
//
// Width, escapement and orientation are kept but not applied: every font
// here is drawn upright at its natural width.
struct LogicalFont {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = font_weight::DontCare;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint8_t charSet = font_charset::Ansi;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    std::string faceName;
    // The language of the text, as fontconfig names it ("ko", "zh-cn"), for
    // text whose character set does not say it (Unicode text of one script):
    // the face is matched for that language, so a face name the machine
    // lacks finds a face of the script instead of the default Latin one.
    // Empty: the language of the character set, if any.
    std::string language;

    [[nodiscard]] bool isBold() const { return weight >= font_weight::SemiBold; }

    friend bool operator==(const LogicalFont&, const LogicalFont&) = default;
};

// The default character height of a font description of height 0.
constexpr int kDefaultFontPixelHeight = 12;

} // namespace quill
