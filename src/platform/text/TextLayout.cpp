/*
 * Shapes a line with HarfBuzz in runs that share one face. Each character picks its face (the
 * primary, or a fallback the finder gives), a change of face closes the run, and each run is
 * shaped on its own with the pen carrying on from where the previous run ended. Shaper positions
 * come in 26.6 fixed point and are rounded to whole pixels glyph by glyph.
 */
#include "platform/text/TextLayout.h"

#include "platform/text/FontFace.h"

#include <hb.h>

#include <memory>

namespace quill {
namespace {

// Lets unique_ptr free the buffer however shapeRun returns.
struct BufferDeleter {
    void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};
using BufferPtr = std::unique_ptr<hb_buffer_t, BufferDeleter>;

// Adds half a pixel (32 of 64) and shifts: 100 gives 2, 95 gives 1, and -96 (-1.5 px) gives -1, so
// halves round upwards.
int roundToPixels(hb_position_t value26Dot6) {
    return int((value26Dot6 + 32) >> 6);
}

const FontFace& faceForCharacter(const FontFace& primary, char32_t character,
                                 const FallbackFaceFinder& fallbackFor) {
    // Controls and joiners have no glyph of their own; keep them with the
    // surrounding run instead of breaking it.
    if (character < 0x20 || primary.GlyphIndexOf(character) != 0 || !fallbackFor)
        return primary;
    const FontFace* fallback = fallbackFor(character);
    return fallback ? *fallback : primary;
}

// Shapes one run of one face and appends its glyphs, starting at penX.
int shapeRun(const FontFace& face, std::u32string_view run, int penX, TextLayout& layout) {
    BufferPtr buffer(hb_buffer_create());
    // A buffer that could not be allocated adds no glyphs and no advance to the line.
    if (!hb_buffer_allocation_successful(buffer.get()))
        return penX;
    hb_buffer_add_utf32(buffer.get(), reinterpret_cast<const uint32_t*>(run.data()),
                        int(run.size()), 0, int(run.size()));
    // Direction, script and language are guessed from the run's own characters.
    hb_buffer_guess_segment_properties(buffer.get());
    hb_shape(face.ShapingFont(), buffer.get(), nullptr, 0);
    unsigned int count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    // Both arrays have count entries; the second call writes the same count again.
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
    for (unsigned int i = 0; i < count; ++i) {
        PositionedGlyph glyph;
        glyph.face = &face;
        glyph.glyphIndex = infos[i].codepoint;
        glyph.penX = penX;
        glyph.offsetX = roundToPixels(positions[i].x_offset);
        // HarfBuzz's y grows upwards, the layout's downwards.
        glyph.offsetY = -roundToPixels(positions[i].y_offset);
        layout.glyphs.push_back(glyph);
        // Each advance is rounded on its own, so a line's width is the sum of its glyphs' rounded
        // advances.
        penX += roundToPixels(positions[i].x_advance);
    }
    return penX;
}

} // namespace

TextLayout layOutText(const FontFace& primary, std::u32string_view text,
                      const FallbackFaceFinder& fallbackFor) {
    // Empty text forms no run and gives no glyphs and an advance of 0.
    TextLayout layout;
    int penX = 0;
    size_t runStart = 0;
    const FontFace* runFace = nullptr;
    for (size_t i = 0; i < text.size(); ++i) {
        const FontFace& face = faceForCharacter(primary, text[i], fallbackFor);
        // runFace is null only before the first character; a change of face shapes the run so far.
        if (runFace && &face != runFace) {
            penX = shapeRun(*runFace, text.substr(runStart, i - runStart), penX, layout);
            runStart = i;
        }
        runFace = &face;
    }
    if (runFace)
        penX = shapeRun(*runFace, text.substr(runStart), penX, layout);
    layout.advance = penX;
    return layout;
}

} // namespace quill
