/*
 * Builds at compile time one face table per family (sans serif, serif, fixed pitch) from the rules
 * in kFaceRules, and turns a set id into a font description. makeTable writes each rule's face
 * into the slot of every set the rule lists. The static_assert then checks that no slot from 0x20
 * to 0x62 is left empty. At run time, SelectSetFont takes the style's own table or the family's
 * table. It adds the code page from charsetOfSet and the fontconfig language from LanguageOfSet.
 */
#include "framework/richtext/FontFaceTable.h"

#include "base/KCharSet.h"
#include "framework/richtext/TextStyle.h"

namespace {

// One line of the face tables: the sets it covers and their face in each
// family.
struct FaceRule {
    // Each byte is a set id; its slot in a table is the id minus FontFaceTable::kFirstSet. If a
    // set were listed by two rules, the later rule would win, because makeTable writes in array
    // order.
    std::string_view sets; // the set ids, one byte each
    std::string_view sansSerif;
    std::string_view serif;
    std::string_view fixedPitch;
};

constexpr std::string_view kArialUnicode = "Arial Unicode MS";
constexpr std::string_view kCode2000 = "Code2000";

// Two names end in a space: that is how the interface has always asked for
// them.
constexpr FaceRule kFaceRules[] = {
    {"\x20\x21\x22\x24\x27", "Arial", "Times New Roman", "Courier New"},
    {"\x23\x26\x28\x40", kArialUnicode, kCode2000, kCode2000},
    {"\x25", "Tahoma", "Palatino Linotype", "Palatino Linotype"},
    {"\x29", kArialUnicode, "Doulos SIL", "Doulos SIL"},
    {"\x2A\x2B\x2C", "Sylfaen", "Sylfaen", "Sylfaen"},
    {"\x2D\x38\x3F\x41\x4D\x50\x51\x52\x53\x54\x55\x57\x58\x59\x5B\x5D\x5E\x60\x61", kCode2000,
     kCode2000, kCode2000},
    {"\x2E", "Levenim MT ", "David", "Rod"},
    {"\x2F", "Ezra SIL", "Ezra SIL", "Ezra SIL"},
    {"\x30\x31", "Traditional Arabic", "Traditional Arabic", "Traditional Arabic"},
    {"\x32\x33", "Urdu Nastaliq Unicode", "Urdu Nastaliq Unicode", "Urdu Nastaliq Unicode"},
    {"\x34", "Browallia New", "Angsana New", "Angsana New"},
    {"\x35\x36\x37", "MS Gothic", "MS Mincho", "MS Mincho"},
    {"\x39\x3A", "GulimChe", "BatangChe", "BatangChe"},
    {"\x3B\x3C", kArialUnicode, "MingLiu", "MingLiu"},
    {"\x3D\x3E", "SimHei", "SimSun", "SimSun"},
    {"\x42", "Estrangelo Edessa ", "Estrangelo Edessa ", "Estrangelo Edessa "},
    {"\x43", "MV Boli", "MV Boli", "MV Boli"},
    {"\x44", kArialUnicode, "Mangal", "Mangal"},
    {"\x45", kArialUnicode, "Vrinda", "Vrinda"},
    {"\x46", kArialUnicode, "Raavi", "Raavi"},
    {"\x47", kArialUnicode, "Shruti", "Shruti"},
    {"\x48", kArialUnicode, kCode2000, kCode2000},
    {"\x49", kArialUnicode, "Latha", "Latha"},
    {"\x4A", kArialUnicode, "Gautami", "Gautami"},
    {"\x4B", kArialUnicode, "Tunga", "Tunga"},
    {"\x4C", kArialUnicode, "Kartika", "Kartika"},
    {"\x4E", kArialUnicode, "JG LaoTimes", "JG LaoTimes"},
    {"\x4F", "Tibetan Machine Uni", "Tibetan Machine Uni", "Tibetan Machine Uni"},
    {"\x56", "Tagalog Stylized", "Tagalog Stylized", "Tagalog Stylized"},
    {"\x5A", "Khmer OS", "Khmer OS", "Khmer OS"},
    {"\x5C", "JG Aksara Bali", "JG Aksara Bali", "JG Aksara Bali"},
    {"\x5F", "Lucida Sans Unicode", "Lucida Sans Unicode", "Lucida Sans Unicode"},
    {"\x62", "Symbol", "Symbol", "Symbol"},
};

// Any family other than Serif or FixedPitch gets the sans-serif name, so an unknown family value
// falls back quietly instead of failing.
constexpr std::string_view faceOf(const FaceRule& rule, int family) {
    switch (family) {
    case face_family::Serif:
        return rule.serif;
    case face_family::FixedPitch:
        return rule.fixedPitch;
    default:
        return rule.sansSerif;
    }
}

// Worked example: rule "\x2E" writes into slot 0x2E - 0x20 = 14. For the serif table that slot
// gets "David"; for the fixed-pitch table it gets "Rod".
constexpr FontFaceTable makeTable(int family) {
    FontFaceTable table;
    for (const FaceRule& rule : kFaceRules)
        for (char set : rule.sets)
            table.faces[size_t(uint8_t(set) - FontFaceTable::kFirstSet)] = faceOf(rule, family);
    return table;
}

// A slot no rule filled still holds the default empty string_view, so an empty face marks a set
// missing from kFaceRules.
constexpr bool coversEverySet(const FontFaceTable& table) {
    for (std::string_view face : table.faces)
        if (face.empty())
            return false;
    return true;
}

// The order here must match the face_family values, because OfFamily indexes this array directly
// with the family.
constexpr FontFaceTable kTables[] = {makeTable(face_family::SansSerif),
                                     makeTable(face_family::Serif),
                                     makeTable(face_family::FixedPitch)};
// If a set id in range has no rule, the build fails here rather than handing an empty face name to
// the font system.
static_assert(coversEverySet(kTables[0]) && coversEverySet(kTables[1]) &&
              coversEverySet(kTables[2]));

// The character set field of a description: the code page narrow text of
// the set is read in.
struct SetCharset {
    uint8_t charSet;
    // Sets that no national character set serves draw as ANSI text.
    bool isFallback;
};

// The Kind check comes before the switch, so a set of kind 2 always takes the default charset,
// even if its id also appears in a case below. Any set not named falls to ANSI and is marked as a
// fallback.
SetCharset charsetOfSet(uint8_t set) {
    if (KCharSet::Kind(set) == 2)
        return {quill::font_charset::Default, false};
    switch (set) {
    case KCharSet::Default:
    case 0xFE: // formula text
        return {quill::font_charset::Ansi, false};
    case KCharSet::JapaneseKanji:
    case KCharSet::JapaneseHankaku:
        return {quill::font_charset::ShiftJis, false};
    case KCharSet::Korean:
        return {quill::font_charset::Hangul, false};
    case KCharSet::TraditionalChinese:
        return {quill::font_charset::ChineseBig5, false};
    case KCharSet::SimplifiedChinese:
        return {quill::font_charset::Gb2312, false};
    case 0x62: // the symbol font's own encoding
        return {quill::font_charset::Symbol, false};
    default:
        return {quill::font_charset::Ansi, true};
    }
}

} // namespace

// A set below 0x20 or above 0x62, for example 0x63, reads slot 0, the default set's face. In the
// sans-serif table that is "Arial".
std::string_view FontFaceTable::Face(uint8_t set) const {
    if (set < kFirstSet || set > kLastSet)
        set = kFirstSet;
    return faces[size_t(set - kFirstSet)];
}

// A family out of range is treated as sans serif, so the index into kTables always stays within
// its three entries.
const FontFaceTable& FontFaceTable::OfFamily(int family) {
    if (family < face_family::SansSerif || family > face_family::FixedPitch)
        family = face_family::SansSerif;
    return kTables[family];
}

std::string_view LanguageOfSet(uint8_t set) {
    // fontconfig's names for the languages whose orthography the set's
    // script covers.
    static constexpr std::string_view kIndic[] = {"hi", "bn", "pa", "gu", "or",
                                                  "ta", "te", "kn", "ml", "si"};
    // The ten sets from 0x44 to 0x4D map in order onto kIndic. For example, 0x49 - 0x44 = 5 gives
    // "ta".
    if (set >= 0x44 && set <= 0x4D)
        return kIndic[set - 0x44];
    switch (set) {
    case 0x24:
    case 0x25:
    case 0x26:
        return "el";
    case 0x27:
    case 0x28:
        return "ru";
    case 0x2A:
        return "hy";
    case 0x2B:
    case 0x2C:
    case 0x2D:
        return "ka";
    case 0x2E:
    case 0x2F:
        return "he";
    case 0x30:
    case 0x31:
        return "ar";
    case 0x32:
    case 0x33:
        return "ur";
    case 0x34:
        return "th";
    case 0x37:
        return "ja";
    case 0x3A:
        return "ko";
    case 0x3C:
        return "zh-tw";
    case 0x3E:
        return "zh-cn";
    case 0x42:
        return "syr";
    case 0x43:
        return "dv";
    case 0x4E:
        return "lo";
    case 0x4F:
        return "bo";
    case 0x50:
        return "my";
    case 0x51:
        return "am";
    case 0x52:
        return "chr";
    case 0x53:
        return "iu";
    case 0x5A:
        return "km";
    case 0x5B:
        return "mn";
    case 0x5E:
        return "ii";
    default:
        return {};
    }
}

// A face table set on the style takes precedence over the table of the style's family.
quill::LogicalFont SelectSetFont(const TextStyle& style, uint8_t set, int height) {
    const FontFaceTable& table =
        style.faceTable ? *style.faceTable : FontFaceTable::OfFamily(style.Family());
    const SetCharset charset = charsetOfSet(set);
    quill::LogicalFont description;
    description.faceName = std::string(table.Face(set));
    description.charSet = charset.charSet;
    // Only fallback sets are slanted, and only when the style has FallbackItalic; sets with their
    // own charset never are.
    description.italic = charset.isFallback && style.Has(text_style::FallbackItalic);
    // The height is negated to request a character height: a height of 12 becomes -12. A width of
    // 0 leaves the width to the font's own proportions.
    description.height = -height;
    description.width = 0;
    description.outPrecision = quill::kOutputPrecisionOutline;
    description.language = std::string(LanguageOfSet(set));
    return description;
}
