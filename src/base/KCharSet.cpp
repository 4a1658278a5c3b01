/*
 * Builds, at compile time, a 256-entry table of byte width and kind for every set id, and answers
 * Width and Kind by indexing it and Name by a linear search of the name list. EncodeUnicode and
 * DecodeUnicode turn Unicode values into stored codes whose bytes are all 0x20 or above, and back.
 * Both choose the layout by the id's Width and Kind, so a code must be decoded with the same id it
 * was encoded with.
 */
#include "base/KCharSet.h"

#include <array>

namespace {

// Ids that no range covers (those below 0x20) keep these defaults, because the table is
// value-initialised.
struct SetProperties {
    uint8_t width = 1;
    uint8_t kind = 0;
};

// An inclusive run of ids, first to last, that share one width and one kind.
struct SetRange {
    uint8_t first;
    uint8_t last;
    uint8_t width;
    uint8_t kind;
};

// Width and kind of every id from 0x20 up; ids below 0x20 keep width 1, kind 0.
constexpr SetRange kSetRanges[] = {
    {0x20, 0x20, 1, 0}, {0x21, 0x22, 2, 2}, {0x23, 0x23, 4, 2}, {0x24, 0x2E, 2, 2},
    {0x2F, 0x2F, 4, 2}, {0x30, 0x30, 2, 2}, {0x31, 0x31, 4, 2}, {0x32, 0x32, 2, 2},
    {0x33, 0x33, 4, 2}, {0x34, 0x34, 2, 2}, {0x35, 0x35, 2, 0}, {0x36, 0x36, 1, 0},
    {0x37, 0x37, 2, 2}, {0x38, 0x38, 4, 2}, {0x39, 0x39, 2, 0}, {0x3A, 0x3A, 4, 2},
    {0x3B, 0x3B, 2, 0}, {0x3C, 0x3C, 4, 2}, {0x3D, 0x3D, 2, 0}, {0x3E, 0x40, 4, 2},
    {0x41, 0x60, 2, 2}, {0x61, 0x61, 4, 2}, {0x62, 0x62, 1, 0}, {0x63, 0x6C, 2, 2},
    {0x6D, 0x6D, 4, 2}, {0x6E, 0x6F, 2, 2}, {0x70, 0x70, 4, 2}, {0x71, 0xF0, 1, 0},
    {0xF1, 0xF1, 4, 0}, {0xF2, 0xF6, 1, 0}, {0xF7, 0xF7, 4, 2}, {0xF8, 0xF8, 4, 4},
    {0xF9, 0xF9, 4, 0}, {0xFA, 0xFA, 2, 2}, {0xFB, 0xFC, 1, 0}, {0xFD, 0xFD, 2, 0},
    {0xFE, 0xFF, 1, 0},
};

// The ranges run without gaps or overlaps from 0x20 to 0xFF, so each id from 0x20 up is written
// exactly once.
constexpr std::array<SetProperties, 256> BuildProperties() {
    std::array<SetProperties, 256> table{};
    for (const SetRange& range : kSetRanges)
        for (int id = range.first; id <= range.last; ++id)
            table[id] = {range.width, range.kind};
    return table;
}

// Width and Kind are plain array lookups; an id is a uint8_t, so the index is always within
// 0..255.
constexpr std::array<SetProperties, 256> kProperties = BuildProperties();

struct SetName {
    uint8_t id;
    std::string_view name;
};

// Searched linearly by Name; the order does not matter, and an id missing from the list has no
// name.
constexpr SetName kSetNames[] = {
    {0x20, "Latin (Basic)"},
    {0x21, "Latin"},
    {0x22, "Vietnamese"},
    {0x23, "Latin (Ext)"},
    {0x24, "Greek"},
    {0x25, "Greek Ploytonic"},
    {0x26, "Greek (Ext)"},
    {0x27, "Cyrillic"},
    {0x28, "Cyrillic (Ext)"},
    {0x29, "IPA"},
    {0x2A, "Armenian"},
    {0x2B, "Georgian Mkhedruli"},
    {0x2C, "Georgian Khutsuri"},
    {0x2D, "Georgian"},
    {0x2E, "Hebrew"},
    {0x2F, "Hebrew (Ext)"},
    {0x30, "Arabic"},
    {0x31, "Arabic (Ext)"},
    {0x32, "Urdu"},
    {0x33, "Urdu (Ext)"},
    {0x34, "Thai"},
    {0x35, "Japanese Kanji"},
    {0x36, "Japanese Hankaku"},
    {0x37, "Jananese (UC)"},
    {0x38, "Kanbun"},
    {0x39, "Korean"},
    {0x3A, "Korean (UC)"},
    {0x3B, "Traditional Chinese"},
    {0x3C, "Traditional Chinese (UC)"},
    {0x3D, "Simplified Chinese"},
    {0x3E, "Simplified Chinese (UC)"},
    {0x3F, "Yijing Hexagram"},
    {0x40, "CJK"},
    {0x41, "Kangxi"},
    {0x42, "Syriac"},
    {0x43, "Thaana"},
    {0x44, "Devanagari"},
    {0x45, "Bengali"},
    {0x46, "Gurumikhi"},
    {0x47, "Gujarati"},
    {0x48, "Oriya"},
    {0x49, "Tamil"},
    {0x4A, "Telugu"},
    {0x4B, "Kannada"},
    {0x4C, "Malayalam"},
    {0x4D, "Sinhala"},
    {0x4E, "Lao"},
    {0x4F, "Tibetan"},
    {0x50, "Myanmar"},
    {0x51, "Ethiopic"},
    {0x52, "Cherokee"},
    {0x53, "UC Aboriginal"},
    {0x54, "Ogham"},
    {0x55, "Runic"},
    {0x56, "Tagalog"},
    {0x57, "Hanunoo"},
    {0x58, "Buhid"},
    {0x59, "Tagbanwa"},
    {0x5A, "Khmer"},
    {0x5B, "Mongolian"},
    {0x5C, "Limbu"},
    {0x5D, "Tai Le"},
    {0x5E, "Yi"},
    {0x5F, "Symbol Basic"},
    {0x60, "Symbol (Ext1)"},
    {0x61, "Symbol (Ext2)"},
    {0x62, "Symbol (Windows)"},
    {0xF7, "Unicode (16-4)"},
    {0xF8, "Unicode (32-4)"},
    {0xFA, "Unicode (16-2)"},
    {0xFC, "Control"},
    {0xFD, "KVMark"},
};

// Bytes of the stored forms are kept at 0x20 or above; a low byte is raised by
// 0x20 and a flag bit records that it was.
constexpr uint32_t kLowByte = 0x20;

// For example, 0x05 becomes 0x25 and 0x41 stays 0x41. The result alone is ambiguous, so the caller
// must set a flag bit to say which bytes were raised.
uint32_t Raise(uint32_t byte) { return byte < kLowByte ? byte + kLowByte : byte; }

} // namespace

int KCharSet::Width(uint8_t id) { return kProperties[id].width; }

int KCharSet::Kind(uint8_t id) { return kProperties[id].kind; }

// Returns an empty view for any id missing from kSetNames.
std::string_view KCharSet::Name(uint8_t id) {
    for (const SetName& entry : kSetNames)
        if (entry.id == id)
            return entry.name;
    return {};
}

// Width-2 form: bit 15 marks the code, bit 14 flags a raised low byte, bits 8 to 13 hold six bits
// of u's high byte, so anything above 0x3FFF loses its top bits. The marker keeps the high byte at
// 0x80 or above. For example, u = 0x0105 gives lo 0x05, raised to 0x25: 0x8000 | 0x4000 | 0x0100 |
// 0x25 = 0xC125.
uint32_t KCharSet::EncodeUnicode(uint32_t u, uint8_t id) {
    const uint32_t lo = u & 0xFF;
    if (Width(id) == 2) {
        const uint32_t hi = (u >> 8) & 0x3F;
        return 0x8000 | (lo < kLowByte ? 0x4000 : 0) | hi << 8 | Raise(lo);
    }
    // Every id that is not of width 2 takes the four-byte form. The top byte is 0x80 plus bit 0
    // for a raised low byte and bit 1 for a raised high byte. The next byte is 0x80 plus the
    // plane, which only kind 4 keeps. For example, u = 0x1F600 in a kind-4 set gives flags 0x81,
    // plane byte 0x81 and bytes F6 20: 0x8181F620.
    const uint32_t hi = (u >> 8) & 0xFF;
    const uint32_t plane = Kind(id) == 4 ? (u >> 16) & 0x7F : 0;
    const uint32_t flags = 0x80 | (lo < kLowByte ? 0x01 : 0) | (hi < kLowByte ? 0x02 : 0);
    return flags << 24 | (0x80 | plane) << 16 | Raise(hi) << 8 | Raise(lo);
}

// Undoes EncodeUnicode. For example, 0xC125 in a width-2 set gives lo 0x25 - 0x20 = 0x05 and high
// bits 0x0100, so 0x0105.
uint32_t KCharSet::DecodeUnicode(uint32_t stored, uint8_t id) {
    // Masking keeps the result in range even for codes no encoder produced.
    if (Width(id) == 2) {
        const uint32_t lo = ((stored & 0xFF) - ((stored & 0x4000) ? kLowByte : 0)) & 0xFF;
        return (stored & 0x3F00) | lo;
    }
    const uint32_t flags = stored >> 24;
    const uint32_t lo = ((stored & 0xFF) - ((flags & 0x01) ? kLowByte : 0)) & 0xFF;
    const uint32_t hi = (((stored >> 8) & 0xFF) - ((flags & 0x02) ? kLowByte : 0)) & 0xFF;
    // A kind-2 set of width 4 decodes only the 16-bit value; the plane byte is ignored.
    const uint32_t plane = Kind(id) == 4 ? (stored >> 16) & 0x7F : 0;
    return plane << 16 | hi << 8 | lo;
}
