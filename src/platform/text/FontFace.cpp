#include "platform/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quill {
namespace {

// Glyphs are hinted the same way for shaping (advances) and drawing, so that
// measured and drawn widths agree.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT;

int scaleFontUnits(long units, int pixelHeight, int unitsPerEm) {
    return int(std::lround(double(units) * pixelHeight / unitsPerEm));
}

// Copies a rendered glyph slot into a plain coverage bitmap. One-bit bitmaps
// (embedded bitmap strikes) become fully covered or empty pixels.
GlyphBitmap copySlotBitmap(const FT_GlyphSlotRec& slot) {
    const FT_Bitmap& source = slot.bitmap;
    GlyphBitmap bitmap;
    bitmap.width = int(source.width);
    bitmap.height = int(source.rows);
    bitmap.left = slot.bitmap_left;
    bitmap.top = slot.bitmap_top;
    if (bitmap.width <= 0 || bitmap.height <= 0 || !source.buffer)
        return GlyphBitmap{};
    const bool mono = source.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!mono && source.pixel_mode != FT_PIXEL_MODE_GRAY)
        return GlyphBitmap{};
    bitmap.coverage.resize(size_t(bitmap.width) * size_t(bitmap.height));
    const int pitch = std::abs(source.pitch);
    for (int y = 0; y < bitmap.height; ++y) {
        const unsigned char* row = source.buffer + size_t(y) * size_t(pitch);
        uint8_t* out = bitmap.coverage.data() + size_t(y) * size_t(bitmap.width);
        for (int x = 0; x < bitmap.width; ++x)
            out[x] = mono ? ((row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0) : row[x];
    }
    return bitmap;
}

} // namespace

std::unique_ptr<FontFace> FontFace::Open(FT_LibraryRec_* library, const FontLocation& location,
                                         int pixelHeight) {
    if (!library || !location.IsValid() || pixelHeight <= 0)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library, location.path.c_str(), location.index, &face) != 0)
        return nullptr;
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelHeight)) != 0) {
        // Bitmap-only faces accept only their own strikes; take the nearest.
        if (face->num_fixed_sizes <= 0 || FT_Select_Size(face, 0) != 0) {
            FT_Done_Face(face);
            return nullptr;
        }
    }
    std::unique_ptr<FontFace> result(new FontFace(face, location, pixelHeight));
    if (!result->shapingFont_)
        return nullptr;
    return result;
}

FontFace::FontFace(FT_FaceRec_* face, const FontLocation& location, int pixelHeight)
    : face_(face), location_(location), pixelHeight_(pixelHeight) {
    shapingFont_ = hb_ft_font_create_referenced(face_);
    if (shapingFont_)
        hb_ft_font_set_load_flags(shapingFont_, kLoadFlags);
    ReadMetrics();
}

FontFace::~FontFace() {
    if (shapingFont_)
        hb_font_destroy(shapingFont_);
    FT_Done_Face(face_);
}

// The classic text metrics: ascent and descent from the OS/2 table's Windows
// ascent and descent, external leading from the horizontal header's line gap
// less what the Windows metrics already add over the typographic ones.
// Faces without those tables fall back to FreeType's size metrics.
void FontFace::ReadMetrics() {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HHEA));
    const int unitsPerEm = face_->units_per_EM;
    if (os2 && hhea && unitsPerEm > 0 && os2->version != 0xFFFF &&
        (os2->usWinAscent != 0 || os2->usWinDescent != 0)) {
        metrics_.ascent = scaleFontUnits(os2->usWinAscent, pixelHeight_, unitsPerEm);
        metrics_.descent = scaleFontUnits(os2->usWinDescent, pixelHeight_, unitsPerEm);
        const long windowsHeight = long(os2->usWinAscent) + long(os2->usWinDescent);
        const long typographicHeight = long(hhea->Ascender) - long(hhea->Descender);
        const long leading =
            std::max(0L, long(hhea->Line_Gap) - (windowsHeight - typographicHeight));
        metrics_.externalLeading = scaleFontUnits(leading, pixelHeight_, unitsPerEm);
        cellHeightPerEm_ = double(windowsHeight) / unitsPerEm;
        return;
    }
    const FT_Size_Metrics& size = face_->size->metrics;
    metrics_.ascent = int((size.ascender + 32) >> 6);
    metrics_.descent = int((-size.descender + 32) >> 6);
    metrics_.externalLeading =
        std::max(0, int((size.height + 32) >> 6) - metrics_.ascent - metrics_.descent);
    if (pixelHeight_ > 0 && metrics_.CellHeight() > 0)
        cellHeightPerEm_ = double(metrics_.CellHeight()) / pixelHeight_;
}

uint32_t FontFace::GlyphIndexOf(char32_t character) const {
    return FT_Get_Char_Index(face_, FT_ULong(character));
}

GlyphBitmap FontFace::RenderGlyph(uint32_t glyphIndex) const {
    if (FT_Load_Glyph(face_, glyphIndex, kLoadFlags) != 0)
        return GlyphBitmap{};
    FT_GlyphSlot slot = face_->glyph;
    if (location_.syntheticBold)
        FT_GlyphSlot_Embolden(slot);
    if (location_.syntheticItalic)
        FT_GlyphSlot_Oblique(slot);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return GlyphBitmap{};
    return copySlotBitmap(*slot);
}

} // namespace quill
