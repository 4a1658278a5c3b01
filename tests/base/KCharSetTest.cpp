#include "base/KCharSet.h"

#include "KStrPrinter.h"
#include "base/KCharSetClassify.h"
#include "base/KLanguageSet.h"

#include <gtest/gtest.h>

namespace {

TEST(KCharSet, WidthsAndKindsOfTheSetsThatMatter) {
    struct Case {
        uint8_t id;
        int width;
        int kind;
    };
    const Case cases[] = {
        {0x05, 1, 0}, {0x20, 1, 0}, {0x21, 2, 2}, {0x23, 4, 2}, {0x24, 2, 2}, {0x2F, 4, 2},
        {0x34, 2, 2}, {0x35, 2, 0}, {0x36, 1, 0}, {0x37, 2, 2}, {0x40, 4, 2}, {0x41, 2, 2},
        {0x60, 2, 2}, {0x61, 4, 2}, {0x62, 1, 0}, {0x6D, 4, 2}, {0x70, 4, 2}, {0x71, 1, 0},
        {0xF0, 1, 0}, {0xF1, 4, 0}, {0xF7, 4, 2}, {0xF8, 4, 4}, {0xF9, 4, 0}, {0xFA, 2, 2},
        {0xFC, 1, 0}, {0xFD, 2, 0}, {0xFF, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KCharSet::Width(c.id), c.width) << std::hex << int(c.id);
        EXPECT_EQ(KCharSet::Kind(c.id), c.kind) << std::hex << int(c.id);
    }
    EXPECT_EQ(KCharSet::Name(0x20), "Latin (Basic)");
    EXPECT_EQ(KCharSet::Name(0x44), "Devanagari");
    EXPECT_EQ(KCharSet::Name(0x5D), "Tai Le");
    EXPECT_EQ(KCharSet::Name(0xFD), "KVMark");
    EXPECT_EQ(KCharSet::Name(0x80), "");
}

TEST(KCharSet, StoredFormsAvoidLowBytesAndRoundTrip) {
    // Width 2: low byte below 0x20 is raised and flagged with 0x4000.
    EXPECT_EQ(KCharSet::EncodeUnicode(0x00E9, 0x21), 0x80E9u);
    EXPECT_EQ(KCharSet::EncodeUnicode(0x0410, 0x27), 0xC430u);
    // Width 4: both bytes raised, flags in the top byte.
    EXPECT_EQ(KCharSet::EncodeUnicode(0x4E00, 0x40), 0x81804E20u);
    EXPECT_EQ(KCharSet::EncodeUnicode(0x1F1B, 0x23), 0x83803F3Bu);
    // Kind 4 keeps the plane in bits 16..22.
    EXPECT_EQ(KCharSet::EncodeUnicode(0x1F600, 0xF8), 0x8181F620u);
    for (uint32_t u : {0x20u, 0x100u, 0x1B1Bu, 0x3FFFu, 0x0A00u})
        EXPECT_EQ(KCharSet::DecodeUnicode(KCharSet::EncodeUnicode(u, 0x21), 0x21), u);
    for (uint32_t u : {0x20u, 0x1B00u, 0x001Bu, 0xFFFFu, 0x4E00u})
        EXPECT_EQ(KCharSet::DecodeUnicode(KCharSet::EncodeUnicode(u, 0xF7), 0xF7), u);
    for (uint32_t u : {0x10000u, 0x1F600u, 0x10FFFFu, 0x2001Bu})
        EXPECT_EQ(KCharSet::DecodeUnicode(KCharSet::EncodeUnicode(u, 0xF8), 0xF8), u);
    for (uint32_t u = 0; u <= 0xFFFF; ++u) {
        const uint32_t stored = KCharSet::EncodeUnicode(u, 0xF7);
        for (int shift = 0; shift < 32; shift += 8)
            ASSERT_GE((stored >> shift) & 0xFF, 0x20u) << std::hex << u;
    }
}

struct ClassifyCase {
    char32_t u;
    uint8_t preferred;
    uint8_t set;
    uint32_t code; // 0: the stored form of u in `set`
};

uint32_t Expected(const ClassifyCase& c) {
    return c.code ? c.code : KCharSet::EncodeUnicode(c.u, c.set);
}

TEST(KCharSetClassify, RulesPickTheSetAndCode) {
    const ClassifyCase cases[] = {
        {0x1F600, 0x20, 0xF8, 0},      // beyond the 16-bit range
        {0x0301, 0x20, 0xFA, 0},       // combining mark, default set preferred
        {0x0301, 0x24, 0x24, 0},       // combining mark joins a Unicode preferred set
        {0x3042, 0x20, 0x35, 0x82A0},  // hiragana a through code page 932
        {0x3094, 0x20, 0x37, 0},       // hiragana vu is not in code page 932
        {0xFF71, 0x20, 0x36, 0xB1},    // half-width katakana a
        {0x1F00, 0x25, 0x25, 0},       // polytonic Greek when preferred
        {0x1F00, 0x20, 0xFA, 0},       //   and otherwise nothing claims it
        {0x03B1, 0x20, 0x24, 0},       // Greek alpha, in the repertoire
        {0x03B1, 0x26, 0x26, 0},
        {0x0370, 0x20, 0x26, 0},       // Greek outside the repertoire
        {0x0410, 0x20, 0x27, 0},       // Cyrillic A
        {0x0410, 0x28, 0x28, 0},
        {0x0460, 0x20, 0x28, 0},
        {0x05D0, 0x20, 0x2E, 0},       // Hebrew
        {0x05D0, 0x2F, 0x2F, 0},
        {0xFB1D, 0x20, 0x2F, 0},
        {0x0627, 0x20, 0x30, 0},       // Arabic
        {0x0627, 0x32, 0x32, 0},
        {0xFE70, 0x20, 0x31, 0},
        {0xFE70, 0x32, 0x33, 0},
        {0x00E9, 0x21, 0x21, 0x80E9},  // Latin-1 goes to a preferred Latin set
        {0x00E9, 0x27, 0x20, 0xE9},    //   and otherwise stays a byte
        {0x0101, 0x20, 0x21, 0},       // Latin extended in the repertoire
        {0x0101, 0x22, 0x22, 0},
        {0x0180, 0x20, 0x23, 0},       //   and outside it
        {0x1E80, 0x20, 0x21, 0},
        {0x0250, 0x20, 0x29, 0},       // IPA
        {0x0531, 0x20, 0x2A, 0},       // Armenian
        {0x10A0, 0x20, 0x2B, 0},       // Georgian
        {0x10D0, 0x20, 0x2C, 0},
        {0x10F5, 0x20, 0x2D, 0},
        {0x10A0, 0x2D, 0x2D, 0},
        {0xAC00, 0x20, 0x39, 0xB0A1},  // Hangul through code page 949
        {0x3400, 0x20, 0x3A, 0},       // CJK extension A, not in code page 949
        {0x4E00, 0x3D, 0x3D, 0xD2BB},  // CJK by the preferred East Asian set
        {0x4E00, 0x3B, 0x3B, 0xA440},
        {0x4E00, 0x39, 0x39, 0xECE9},
        {0x4E00, 0x35, 0x35, 0x88EA},
        {0x4E00, 0x20, 0x40, 0},
        {0x4E02, 0x35, 0x40, 0},       // not in 932 and too large for set 0x37
        {0x3013, 0x35, 0x35, 0x81AC},  // geta mark, in 932
        {0x301C, 0x35, 0x37, 0},       // wave dash: 932 maps it to a shared byte pair
        {0x2605, 0x20, 0x60, 0},       // black star
        {0x2192, 0x20, 0x5F, 0},       // right arrow
        {0xFFE5, 0x20, 0x61, 0},
        {0x3190, 0x20, 0x38, 0},
        {0x2F00, 0x20, 0x41, 0},
        {0x0915, 0x20, 0x44, 0},       // Devanagari ka
        {0x0D95, 0x20, 0x4D, 0},       // Sinhala
        {0x1950, 0x20, 0x5D, 0},
        {0x4DC0, 0x20, 0x3F, 0},
        {0x0E01, 0x20, 0xFA, 0},       // Thai has no rule of its own
        {0xA000, 0x20, 0xF7, 0},       // Yi, above U+3FFF
        {0xFF61, 0x20, 0x36, 0xA1},
    };
    for (const ClassifyCase& c : cases) {
        const KChar ch = ClassifyUnicode(c.u, c.preferred);
        EXPECT_EQ(ch, KChar(Expected(c), c.set))
            << "U+" << std::hex << uint32_t(c.u) << " preferred " << int(c.preferred);
    }
}

TEST(KCharSetClassify, TryCodePageReportsWhatTheCodePageLacks) {
    EXPECT_EQ(TryCodePage(0x3042, 932, 0x36, 0x35), KChar(0x82A0, 0x35));
    EXPECT_EQ(TryCodePage(0xFF71, 932, 0x36, 0x35), KChar(0xB1, 0x36));
    EXPECT_FALSE(TryCodePage(0x0410, 936 + 10000, 0x20, 0x3D)); // no such code page
    EXPECT_FALSE(TryCodePage(0x4E02, 932, 0x36, 0x35));
    // A single byte is only the default set's when it is the character itself.
    EXPECT_EQ(TryCodePage('A', 949, 0x20, 0x39), KChar('A'));
    EXPECT_FALSE(TryCodePage(0x00A5, 932, 0x20, 0x35)); // 932 writes yen as 0x5C
}

TEST(KCharSetClassify, RepertoireAndRanges) {
    EXPECT_TRUE(InWindowsRepertoire(0x0020));
    EXPECT_TRUE(InWindowsRepertoire(0x017F));
    EXPECT_FALSE(InWindowsRepertoire(0x0180));
    EXPECT_TRUE(InWindowsRepertoire(0x0192)); // first table entry
    EXPECT_TRUE(InWindowsRepertoire(0x266B)); // last table entry
    EXPECT_FALSE(InWindowsRepertoire(0x266C));
    EXPECT_TRUE(InWindowsRepertoire(0x2550));
    EXPECT_TRUE(InWindowsRepertoire(0x256C));
    EXPECT_FALSE(InWindowsRepertoire(0x256D));
    EXPECT_FALSE(InWindowsRepertoire(0x038B));
    EXPECT_FALSE(InWindowsRepertoire(0x1F192));
    int count = 0;
    for (char32_t u = 0x0180; u <= 0xFFFF; ++u)
        count += InWindowsRepertoire(u);
    EXPECT_EQ(count, 330);

    EXPECT_TRUE(IsCjk(0x3000));
    EXPECT_TRUE(IsCjk(0x9FAF));
    EXPECT_FALSE(IsCjk(0x9FB0));
    EXPECT_TRUE(IsCjk(0xFF60));
    EXPECT_FALSE(IsCjk(0xFF61));
    EXPECT_EQ(ScriptBlockSet(0x0700), 0x42);
    EXPECT_EQ(ScriptBlockSet(0x0750), 0);
    EXPECT_EQ(ScriptBlockSet(0x0DFF), 0x4D);
    EXPECT_EQ(ScriptBlockSet(0x0E80), 0x4E);
    EXPECT_EQ(ScriptBlockSet(0x197F), 0x5D);
}

TEST(KLanguageSet, KeyboardLanguagesTypeIntoTheirSets) {
    EXPECT_EQ(LanguageSet(1041), 0x35);
    EXPECT_EQ(LanguageSet(1033), 0x20);
    EXPECT_EQ(LanguageSet(20490), 0x20);
    EXPECT_EQ(LanguageSet(1049), 0x27);
    EXPECT_EQ(LanguageSet(4100), 0x3D);
    EXPECT_EQ(LanguageSet(1111), 0x44);
    EXPECT_EQ(LanguageSet(1067), 0x2A); // Armenian: the Armenian set
    EXPECT_EQ(LanguageSet(1064), 0xFA);
    EXPECT_EQ(LanguageSet(-1), 0xFA);
    EXPECT_EQ(LanguageSet(70000), 0xFA);
}

} // namespace
