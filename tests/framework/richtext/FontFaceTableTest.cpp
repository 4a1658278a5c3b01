/*
 * Checks the tables that map a character-set byte to a face name for each face family. It also
 * checks SelectSetFont, which builds a LogicalFont from a TextStyle, a set and a height. The last
 * test realises those fonts through the thread's FontSystem to see that each chosen face has a
 * glyph for a character of its script.
 */
#include "RichTextFixture.h"

#include "framework/richtext/FontFaceTable.h"
#include "platform/draw/FontSystem.h"
#include "platform/text/FontFace.h"

namespace quill::test {
namespace {

TEST(FontFaceTableTest, FacesPerFamilyAndSet) {
    const FontFaceTable& sans = FontFaceTable::OfFamily(face_family::SansSerif);
    const FontFaceTable& serif = FontFaceTable::OfFamily(face_family::Serif);
    const FontFaceTable& fixed = FontFaceTable::OfFamily(face_family::FixedPitch);
    EXPECT_EQ(sans.Face(0x20), "Arial");
    EXPECT_EQ(serif.Face(0x27), "Times New Roman");
    EXPECT_EQ(fixed.Face(0x22), "Courier New");
    EXPECT_EQ(sans.Face(0x35), "MS Gothic");
    EXPECT_EQ(serif.Face(0x36), "MS Mincho");
    EXPECT_EQ(sans.Face(0x3A), "GulimChe");
    EXPECT_EQ(sans.Face(0x3D), "SimHei");
    EXPECT_EQ(fixed.Face(0x3C), "MingLiu");
    EXPECT_EQ(sans.Face(0x2E), "Levenim MT ") << "the trailing space is part of the name";
    EXPECT_EQ(serif.Face(0x42), "Estrangelo Edessa ");
    EXPECT_EQ(sans.Face(0x62), "Symbol");
    EXPECT_EQ(sans.Face(0x5E), "Code2000");
    // Sets outside the table take the default set's face; families outside
    // the three count as sans serif.
    EXPECT_EQ(serif.Face(0x63), "Times New Roman");
    EXPECT_EQ(serif.Face(0x05), "Times New Roman");
    // Family 7 is outside the three and returns the very same table object as sans serif.
    EXPECT_EQ(&FontFaceTable::OfFamily(7), &sans);
}

TEST(FontFaceTableTest, TheCharacterSetOfEachKindOfSet) {
    TextStyle style;
    struct Case {
        uint8_t set;
        uint8_t charSet;
    };
    const Case cases[] = {
        {0x20, font_charset::Ansi},     {0xFE, font_charset::Ansi},
        {0x24, font_charset::Default},  {0x3A, font_charset::Default},
        {0x35, font_charset::ShiftJis}, {0x36, font_charset::ShiftJis},
        {0x39, font_charset::Hangul},   {0x3B, font_charset::ChineseBig5},
        {0x3D, font_charset::Gb2312},   {0x62, font_charset::Symbol},
        {0x71, font_charset::Ansi},
    };
    for (const Case& test : cases) {
        const LogicalFont font = SelectSetFont(style, test.set, 14);
        EXPECT_EQ(font.charSet, test.charSet) << int(test.set);
        // In every case the height 14 passed in comes back negated.
        EXPECT_EQ(font.height, -14);
        EXPECT_EQ(font.outPrecision, kOutputPrecisionOutline);
        EXPECT_FALSE(font.italic);
    }
    // With FallbackItalic set, only set 0x71 of these two becomes italic; 0x20 stays upright.
    style.flags = text_style::FallbackItalic;
    EXPECT_TRUE(SelectSetFont(style, 0x71, 14).italic) << "a set without a character set";
    EXPECT_FALSE(SelectSetFont(style, 0x20, 14).italic);
    // When no table of its own is given, the style's family picks the table.
    style.faceFamily = face_family::Serif;
    EXPECT_EQ(SelectSetFont(style, 0x20, 14).faceName, "Times New Roman");
    FontFaceTable own;
    own.faces.fill("DejaVu Sans Mono");
    // A table of the style's own overrides the family, so every set now names the face filled in.
    style.faceTable = &own;
    EXPECT_EQ(SelectSetFont(style, 0x24, 14).faceName, "DejaVu Sans Mono");
}

// The face names of the East Asian sets are names of another system; each
// resolves to an installed face that has the script's characters.
TEST(FontFaceTableTest, EastAsianSetsResolveToFacesOfTheirScript) {
    // Fonts cannot be realised without the font system, so the test is skipped rather than failed.
    if (!FontSystem::forThread().isAvailable())
        GTEST_SKIP() << "fontconfig or FreeType could not start";
    TextStyle style;
    struct Case {
        uint8_t set;
        char32_t character;
    };
    const Case cases[] = {
        {0x35, U'\u3042'}, {0x37, U'\u30F4'}, {0x39, U'\uD55C'}, {0x3A, U'\uD55C'},
        {0x3B, U'\u4E2D'}, {0x3C, U'\u4E2D'}, {0x3D, U'\u4E2D'}, {0x3E, U'\u4E2D'},
        {0x27, U'\u0416'}, {0x24, U'\u03A9'},
    };
    for (int family : {face_family::SansSerif, face_family::Serif}) {
        style.faceFamily = family;
        for (const Case& test : cases) {
            // Each case is realised at height -14 under both sans serif and serif, the same size
            // SelectSetFont was given.
            const RealisedFont& font =
                FontSystem::forThread().realise(SelectSetFont(style, test.set, 14), -14);
            ASSERT_TRUE(font.isValid()) << int(test.set);
            // Glyph index 0 means the face has no glyph for the character, so a nonzero index
            // shows that the face covers it.
            EXPECT_NE(font.face->GlyphIndexOf(test.character), 0u)
                << "set " << std::hex << int(test.set) << ": " << font.face->Location().path;
        }
    }
}

} // namespace
} // namespace quill::test
