#pragma once

#include "platform/text/CoverageMask.h"
#include "platform/text/FontTypes.h"
#include "platform/text/TextLayout.h"

#include <memory>
#include <string_view>

namespace quill {

class FontFace;

// Turns text into pixels: fontconfig finds the face for a name, HarfBuzz
// shapes the text, FreeType draws the glyphs into an 8-bit coverage mask.
// Characters the face lacks are drawn with another installed face that has
// them.
//
// Faces are opened once per request and kept until the engine goes, so the
// pointers OpenFont returns stay valid as long as the engine. Glyph bitmaps
// are rendered on every call; a glyph cache belongs in front of RenderGlyph.
// One engine serves one thread.
class GlyphEngine {
public:
    // Null when FreeType or fontconfig cannot start.
    [[nodiscard]] static std::unique_ptr<GlyphEngine> Create();
    GlyphEngine(const GlyphEngine&) = delete;
    GlyphEngine& operator=(const GlyphEngine&) = delete;
    ~GlyphEngine();

    // The face for a request, or null when no installed face can serve it
    // (or the height is not positive).
    [[nodiscard]] const FontFace* OpenFont(const FontRequest& request);
    [[nodiscard]] static FontMetrics MetricsOf(const FontFace& font);

    // The advance box of the text: its width in whole pixels and the font's
    // cell height.
    [[nodiscard]] TextExtent Measure(const FontFace& font, std::u32string_view text);
    // The shaped line the two calls above work from, with the same fallback
    // faces, for callers that draw glyph by glyph (through a glyph cache).
    [[nodiscard]] TextLayout LayOut(const FontFace& font, std::u32string_view text);
    // The text's coverage; see CoverageMask for where the text sits in it.
    // An empty text gives an empty mask.
    [[nodiscard]] CoverageMask Rasterise(const FontFace& font, std::u32string_view text);

private:
    struct State;
    explicit GlyphEngine(std::unique_ptr<State> state);
    [[nodiscard]] const FontFace* FallbackFor(const FontFace& primary, char32_t character);

    std::unique_ptr<State> state_;
};

} // namespace quill
