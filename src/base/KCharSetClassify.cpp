/*
 * Gives each Unicode code point a set id and a stored code by testing ranges in a fixed order.
 * Controls are handled first, then ClassifyScript covers the scripts where a code page or the
 * preferred set decides. ClassifySymbolOrOther is the fallback and always returns a character.
 * Code-page attempts go through a CodePageConverter that is passed down; the overloads without one
 * build a local converter for each call. The lookup tables are built at compile time and checked
 * by static_asserts.
 */
#include "base/KCharSetClassify.h"

#include "base/CodePageConverter.h"
#include "base/KCharSet.h"

#include <algorithm>
#include <array>

namespace {

struct CodeRange {
    char32_t first;
    char32_t last;
};

// Both bounds are inclusive.
constexpr bool In(char32_t u, char32_t first, char32_t last) { return u >= first && u <= last; }

// The common Windows glyph list above U+017F, as ranges.
constexpr CodeRange kRepertoireRanges[] = {
    {0x0192, 0x0192}, {0x01FA, 0x01FF}, {0x02C6, 0x02C7}, {0x02C9, 0x02C9}, {0x02D8, 0x02DD},
    {0x0384, 0x038A}, {0x038C, 0x038C}, {0x038E, 0x03A1}, {0x03A3, 0x03CE}, {0x0401, 0x040C},
    {0x040E, 0x044F}, {0x0451, 0x045C}, {0x045E, 0x045F}, {0x0490, 0x0491}, {0x1E80, 0x1E85},
    {0x1EF2, 0x1EF3}, {0x2013, 0x2015}, {0x2017, 0x201E}, {0x2020, 0x2022}, {0x2026, 0x2026},
    {0x2030, 0x2030}, {0x2032, 0x2033}, {0x2039, 0x203A}, {0x203C, 0x203C}, {0x203E, 0x203E},
    {0x2044, 0x2044}, {0x207F, 0x207F}, {0x20A3, 0x20A4}, {0x20A7, 0x20A7}, {0x20AC, 0x20AC},
    {0x2105, 0x2105}, {0x2113, 0x2113}, {0x2116, 0x2116}, {0x2122, 0x2122}, {0x2126, 0x2126},
    {0x212E, 0x212E}, {0x215B, 0x215E}, {0x2190, 0x2195}, {0x21A8, 0x21A8}, {0x2202, 0x2202},
    {0x2206, 0x2206}, {0x220F, 0x220F}, {0x2211, 0x2212}, {0x2215, 0x2215}, {0x2219, 0x221A},
    {0x221E, 0x221F}, {0x2229, 0x2229}, {0x222B, 0x222B}, {0x2248, 0x2248}, {0x2260, 0x2261},
    {0x2264, 0x2265}, {0x2302, 0x2302}, {0x2310, 0x2310}, {0x2320, 0x2321}, {0x2500, 0x2500},
    {0x2502, 0x2502}, {0x250C, 0x250C}, {0x2510, 0x2510}, {0x2514, 0x2514}, {0x2518, 0x2518},
    {0x251C, 0x251C}, {0x2524, 0x2524}, {0x252C, 0x252C}, {0x2534, 0x2534}, {0x253C, 0x253C},
    {0x2550, 0x256C}, {0x2580, 0x2580}, {0x2584, 0x2584}, {0x2588, 0x2588}, {0x258C, 0x258C},
    {0x2590, 0x2593}, {0x25A0, 0x25A1}, {0x25AA, 0x25AC}, {0x25B2, 0x25B2}, {0x25BA, 0x25BA},
    {0x25BC, 0x25BC}, {0x25C4, 0x25C4}, {0x25CA, 0x25CB}, {0x25CF, 0x25CF}, {0x25D8, 0x25D9},
    {0x25E6, 0x25E6}, {0x263A, 0x263C}, {0x2640, 0x2640}, {0x2642, 0x2642}, {0x2660, 0x2660},
    {0x2663, 0x2663}, {0x2665, 0x2666}, {0x266A, 0x266B},
};

// Must equal the number of code points in the ranges. A count that is too large leaves trailing
// zeros, which fail the sortedness check below.
constexpr size_t kRepertoireSize = 330;

// The ranges spelled out as one ascending table for a binary search.
constexpr std::array<uint16_t, kRepertoireSize> BuildRepertoire() {
    std::array<uint16_t, kRepertoireSize> table{};
    size_t next = 0;
    for (const CodeRange& range : kRepertoireRanges)
        for (char32_t u = range.first; u <= range.last; ++u)
            table[next++] = uint16_t(u);
    return table;
}

constexpr std::array<uint16_t, kRepertoireSize> kRepertoire = BuildRepertoire();
// binary_search in InWindowsRepertoire needs the table ascending, which depends on the ranges
// being listed in order.
static_assert(std::is_sorted(kRepertoire.begin(), kRepertoire.end()));

constexpr CodeRange kCjkRanges[] = {
    {0x2E80, 0x2EFF}, {0x3000, 0x303F}, {0x3200, 0x32FF}, {0x3300, 0x33FF}, {0x3400, 0x4DBF},
    {0x4E00, 0x9FAF}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFF60},
};

struct BlockEntry {
    char32_t first;
    char32_t last;
    uint8_t set;
};

// Script blocks from U+0700 to U+197F, searched in order.
constexpr BlockEntry kScriptBlocks[] = {
    {0x0700, 0x074F, 0x42}, {0x0780, 0x07BF, 0x43}, {0x0900, 0x097F, 0x44},
    {0x0980, 0x09FF, 0x45}, {0x0A00, 0x0A7F, 0x46}, {0x0A80, 0x0AFF, 0x47},
    {0x0B00, 0x0B7F, 0x48}, {0x0B80, 0x0BFF, 0x49}, {0x0C00, 0x0C7F, 0x4A},
    {0x0C80, 0x0CFF, 0x4B}, {0x0D00, 0x0D7F, 0x4C}, {0x0D80, 0x0DFF, 0x4D},
    {0x0E80, 0x0EFF, 0x4E}, {0x0F00, 0x0FFF, 0x4F}, {0x1000, 0x109F, 0x50},
    {0x1200, 0x137F, 0x51}, {0x13A0, 0x13FF, 0x52}, {0x1400, 0x167F, 0x53},
    {0x1680, 0x169F, 0x54}, {0x16A0, 0x16FF, 0x55}, {0x1700, 0x171F, 0x56},
    {0x1720, 0x173F, 0x57}, {0x1740, 0x175F, 0x58}, {0x1760, 0x177F, 0x59},
    {0x1780, 0x17FF, 0x5A}, {0x1800, 0x18AF, 0x5B}, {0x1900, 0x194F, 0x5C},
    {0x1950, 0x197F, 0x5D},
};
// Guards the table's length against entries being lost or added by mistake.
static_assert(std::size(kScriptBlocks) == 28);

// Symbol ranges that go to "Symbol Basic"; the rest of U+2000..U+2BFF goes to
// "Symbol (Ext1)".
constexpr CodeRange kBasicSymbols[] = {
    {0x2000, 0x214F}, {0x2190, 0x22FF}, {0x2400, 0x243F}, {0x2500, 0x25FF}};

constexpr int kJapaneseCodePage = 932;
constexpr int kSimplifiedChineseCodePage = 936;
constexpr int kKoreanCodePage = 949;
constexpr int kTraditionalChineseCodePage = 950;
// The largest value whose high byte fits the six bits of the width-2 stored form.
constexpr char32_t kWidth2Limit = 0x3FFF;

bool InAny(char32_t u, const auto& ranges) {
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [u](const CodeRange& range) { return In(u, range.first, range.last); });
}

// The character in a set of the Unicode kind, in the stored form of its width.
KChar InUnicodeSet(char32_t u, uint8_t set) { return KChar(KCharSet::EncodeUnicode(u, set), set); }

// Rules 1 to 15 for the ranges they name; nothing when none applies.
std::optional<KChar> ClassifyScript(char32_t u, uint8_t p, quill::CodePageConverter& converter) {
    if (u > 0xFFFF)
        return InUnicodeSet(u, KCharSet::Unicode32);
    // Combining marks stay in the preferred set when it is of the Unicode kind; otherwise they go
    // to 0xFA.
    if (In(u, 0x0300, 0x036F) || In(u, 0x20D0, 0x20FF) || In(u, 0x2FF0, 0x2FFF))
        return InUnicodeSet(u, KCharSet::IsUnicode(p) ? p : KCharSet::Unicode16);
    // Code page 932 gives a single byte in set 0x36 or a double byte in set 0x35; when the
    // converter has no form, the character goes to 0x37.
    if (In(u, 0x3040, 0x30FF)) {
        if (auto ch = TryCodePage(u, kJapaneseCodePage, 0x36, 0x35, converter))
            return ch;
        return InUnicodeSet(u, 0x37);
    }
    // When code page 932 lacks the character, the nullopt sends ClassifyUnicode on to
    // ClassifySymbolOrOther. No range there matches, so for example U+FF61, being above 0x3FFF,
    // lands in 0xF7.
    if (In(u, 0xFF61, 0xFF9F))
        return TryCodePage(u, kJapaneseCodePage, 0x36, 0x35, converter);
    if (p == 0x25 && (In(u, 0x0370, 0x03FF) || In(u, 0x1F00, 0x1FFF)))
        return InUnicodeSet(u, 0x25);
    // For example, U+0391 is in the repertoire and goes to 0x24 unless 0x26 is preferred; U+03D0
    // is not in it and goes to 0x26.
    if (In(u, 0x0370, 0x03FF))
        return InUnicodeSet(u, InWindowsRepertoire(u) && p != 0x26 ? 0x24 : 0x26);
    if (In(u, 0x0400, 0x04FF))
        return InUnicodeSet(u, InWindowsRepertoire(u) && p != 0x28 ? 0x27 : 0x28);
    if (In(u, 0x0590, 0x05FF))
        return InUnicodeSet(u, p == 0x2F ? 0x2F : 0x2E);
    if (In(u, 0xFB1D, 0xFB4F))
        return InUnicodeSet(u, 0x2F);
    const bool urdu = p == 0x32 || p == 0x33;
    if (In(u, 0x0600, 0x06FF))
        return InUnicodeSet(u, urdu ? p : 0x30);
    if (In(u, 0xFB50, 0xFDFF) || In(u, 0xFE70, 0xFEFF))
        return InUnicodeSet(u, urdu ? 0x33 : 0x31);
    // This is the only branch that stores the raw value, in the default set, without
    // EncodeUnicode.
    if (In(u, 0x0020, 0x00FF)) {
        if (p == 0x21 || p == 0x22)
            return InUnicodeSet(u, p);
        return KChar(u, KCharSet::Default);
    }
    // For example, U+0192 is in the repertoire and goes to 0x21 (or 0x22 under that preference),
    // while U+0180 is not and goes to 0x23.
    if (In(u, 0x0100, 0x024F) || In(u, 0x1E00, 0x1EFF) || In(u, 0x02B0, 0x02FF)) {
        if (!InWindowsRepertoire(u))
            return InUnicodeSet(u, 0x23);
        return InUnicodeSet(u, p == 0x22 ? 0x22 : 0x21);
    }
    if (In(u, 0x0250, 0x02AF))
        return InUnicodeSet(u, 0x29);
    if (In(u, 0x0530, 0x058F))
        return InUnicodeSet(u, 0x2A);
    // With a 0x2D preference everything goes to 0x2D. Otherwise up to U+10C5 goes to 0x2B,
    // U+10D0..U+10F0 goes to 0x2C, and the rest goes to 0x2D.
    if (In(u, 0x10A0, 0x10FF)) {
        if (p == 0x2D)
            return InUnicodeSet(u, 0x2D);
        if (u <= 0x10C5)
            return InUnicodeSet(u, 0x2B);
        return InUnicodeSet(u, In(u, 0x10D0, 0x10F0) ? 0x2C : 0x2D);
    }
    // Extension A (U+3400..U+4DBF) is also in kCjkRanges. This branch comes first, so ext A always
    // tries code page 949 whatever East Asian set is preferred.
    if (In(u, 0x1100, 0x11FF) || In(u, 0x3130, 0x318F) || In(u, 0xAC00, 0xD7A3) ||
        In(u, 0xFFA1, 0xFFDF) || In(u, 0x3400, 0x4DBF)) {
        if (auto ch = TryCodePage(u, kKoreanCodePage, KCharSet::Default, 0x39, converter))
            return ch;
        return InUnicodeSet(u, 0x3A);
    }
    // Only the four East Asian preferences try a code page; any other preference goes straight to
    // 0x40.
    if (IsCjk(u)) {
        std::optional<KChar> ch;
        uint8_t fallback = KCharSet::Cjk;
        switch (p) {
        case 0x3D:
            ch = TryCodePage(u, kSimplifiedChineseCodePage, KCharSet::Default, 0x3D, converter);
            fallback = 0x3E;
            break;
        case 0x3B:
            ch = TryCodePage(u, kTraditionalChineseCodePage, KCharSet::Default, 0x3B, converter);
            fallback = 0x3C;
            break;
        case 0x39:
            ch = TryCodePage(u, kKoreanCodePage, KCharSet::Default, 0x39, converter);
            fallback = 0x3A;
            break;
        case 0x35:
            ch = TryCodePage(u, kJapaneseCodePage, 0x36, 0x35, converter);
            // The Japanese Unicode set is of width 2 and would lose the top
            // bits of a larger value.
            fallback = u <= kWidth2Limit ? 0x37 : KCharSet::Cjk;
            break;
        default:
            break;
        }
        if (ch)
            return ch;
        return InUnicodeSet(u, fallback);
    }
    // Nothing matched here, so ClassifyUnicode continues with ClassifySymbolOrOther.
    return std::nullopt;
}

// Rules 16 and 17.
KChar ClassifySymbolOrOther(char32_t u) {
    // For example, U+2190 falls in a basic range and goes to 0x5F; U+2300 does not and goes to
    // 0x60.
    if (In(u, 0x2000, 0x2BFF))
        return InUnicodeSet(u, InAny(u, kBasicSymbols) ? 0x5F : 0x60);
    if (In(u, 0xFFE0, 0xFFFF))
        return InUnicodeSet(u, 0x61);
    if (In(u, 0x3190, 0x319F))
        return InUnicodeSet(u, 0x38);
    if (In(u, 0x2F00, 0x2FDF))
        return InUnicodeSet(u, 0x41);
    // ScriptBlockSet returns 0 outside its table. No block maps to 0, so 0 reads as "no block".
    if (const uint8_t set = ScriptBlockSet(u))
        return InUnicodeSet(u, set);
    if (In(u, 0x4DC0, 0x4DFF))
        return InUnicodeSet(u, 0x3F);
    // The final fallback; this function never returns without a character.
    return InUnicodeSet(u, u <= kWidth2Limit ? KCharSet::Unicode16 : KCharSet::Unicode16Wide);
}

} // namespace

// Code points below 0x20 find nothing in the binary search and give false.
bool InWindowsRepertoire(char32_t u) {
    if (In(u, 0x0020, 0x017F))
        return true;
    // This test must come before the uint16_t narrowing, which would otherwise wrap, for example,
    // 0x12192 onto 0x2192.
    if (u > 0xFFFF)
        return false;
    return std::binary_search(kRepertoire.begin(), kRepertoire.end(), uint16_t(u));
}

bool IsCjk(char32_t u) { return InAny(u, kCjkRanges); }

uint8_t ScriptBlockSet(char32_t u) {
    for (const BlockEntry& block : kScriptBlocks)
        if (In(u, block.first, block.last))
            return block.set;
    return 0;
}

// Encode's result length decides the outcome: 2 gives lead * 256 + trail, 1 gives a single byte,
// and any other result gives nothing.
std::optional<KChar> TryCodePage(char32_t u, int codePage, uint8_t singleByteSet,
                                 uint8_t doubleByteSet, quill::CodePageConverter& converter) {
    uint8_t bytes[2];
    const int length = converter.Encode(codePage, u, bytes);
    if (length == 2)
        return KChar(uint32_t(bytes[0]) << 8 | bytes[1], doubleByteSet);
    if (length == 1 && (singleByteSet != KCharSet::Default || bytes[0] == u))
        return KChar(bytes[0], singleByteSet);
    return std::nullopt;
}

// Builds a fresh converter on every call; for many characters, pass one in with the other
// overload.
std::optional<KChar> TryCodePage(char32_t u, int codePage, uint8_t singleByteSet,
                                 uint8_t doubleByteSet) {
    quill::CodePageConverter converter;
    return TryCodePage(u, codePage, singleByteSet, doubleByteSet, converter);
}

// For example, LF (0x0A) becomes 0x2A, which is KControl::Lf.
KChar ClassifyUnicode(char32_t u, uint8_t preferredSet, quill::CodePageConverter& converter) {
    // Control characters are the caller's to map; keep them safe anyway.
    if (u < 0x20)
        return KChar(u + KControl::Offset, KCharSet::Control);
    if (auto ch = ClassifyScript(u, preferredSet, converter))
        return *ch;
    return ClassifySymbolOrOther(u);
}

KChar ClassifyUnicode(char32_t u, uint8_t preferredSet) {
    quill::CodePageConverter converter;
    return ClassifyUnicode(u, preferredSet, converter);
}
