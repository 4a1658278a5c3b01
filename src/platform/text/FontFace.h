#pragma once

#include "platform/text/FontMatcher.h"
#include "platform/text/FontTypes.h"
#include "platform/text/GlyphBitmap.h"

#include <cstdint>
#include <memory>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

namespace quill {

// One face of a font file opened at one pixel height: its text metrics, its
// character map, its shaping font and its glyph rendering. Made and owned by
// the glyph engine; not shared between threads.
class FontFace {
public:
    // Null when the file cannot be opened as a scalable or bitmap face.
    [[nodiscard]] static std::unique_ptr<FontFace>
    Open(FT_LibraryRec_* library, const FontLocation& location, int pixelHeight);
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    [[nodiscard]] const FontLocation& Location() const { return location_; }
    [[nodiscard]] int PixelHeight() const { return pixelHeight_; }
    [[nodiscard]] const FontMetrics& Metrics() const { return metrics_; }
    // The unrounded cell height (ascent + descent as Metrics counts them) per
    // pixel of em size, so that a cell height can be turned into an em size.
    [[nodiscard]] double CellHeightPerEm() const { return cellHeightPerEm_; }

    // The face's glyph for the character, 0 when the face has none.
    [[nodiscard]] uint32_t GlyphIndexOf(char32_t character) const;
    // The font HarfBuzz shapes with (advances hinted like the glyphs drawn).
    [[nodiscard]] hb_font_t* ShapingFont() const { return shapingFont_; }
    // The coverage of one glyph; an empty bitmap for blank glyphs (spaces)
    // and for glyphs the face cannot render.
    [[nodiscard]] GlyphBitmap RenderGlyph(uint32_t glyphIndex) const;

private:
    FontFace(FT_FaceRec_* face, const FontLocation& location, int pixelHeight);
    void ReadMetrics();

    FT_FaceRec_* face_ = nullptr;
    hb_font_t* shapingFont_ = nullptr;
    FontLocation location_;
    int pixelHeight_ = 0;
    FontMetrics metrics_;
    double cellHeightPerEm_ = 1.0;
};

} // namespace quill
