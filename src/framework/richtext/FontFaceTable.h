#pragma once

#include "platform/draw/LogicalFont.h"

#include <array>
#include <cstdint>
#include <string_view>

struct TextStyle;

// The face that draws each character set: one name per set id from 0x20
// (the default set) to 0x62 (the symbol font's set). The names are those the
// interface has always asked for; the font system resolves each through
// fontconfig, together with the script's language, to an installed face.
struct FontFaceTable {
    static constexpr uint8_t kFirstSet = 0x20;
    static constexpr uint8_t kLastSet = 0x62;
    static constexpr int kSets = kLastSet - kFirstSet + 1;

    std::array<std::string_view, kSets> faces{};

    // The face of a set; sets outside the table take the default set's.
    [[nodiscard]] std::string_view Face(uint8_t set) const;

    // The tables of the three face families (sans serif, serif, fixed pitch).
    [[nodiscard]] static const FontFaceTable& OfFamily(int family);
};

// The language fontconfig knows the script of a Unicode set by ("el" for
// Greek, "ko" for Korean, ...); empty for sets whose script says nothing
// (Latin, symbols, the private sets) and for the code-page sets, whose
// character set already names their language.
[[nodiscard]] std::string_view LanguageOfSet(uint8_t set);

// A font description for text of a set, from the style's face table: the
// face, the character set its narrow text is read in, the height as a
// character height (negated), an outline face. Sets without a character set
// of their own read as ANSI and are slanted while the style asks for it
// (text_style::FallbackItalic). Bold, italic, underline and a face name
// override are the caller's to add.
[[nodiscard]] quill::LogicalFont SelectSetFont(const TextStyle& style, uint8_t set, int height);
