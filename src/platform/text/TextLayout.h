#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace quill {

class FontFace;

// One glyph placed on a line: penX is its pen position in whole pixels from
// the start of the line, offsetX and offsetY the shaper's fine placement
// (offsetY grows downwards), both in whole pixels.
struct PositionedGlyph {
    const FontFace* face = nullptr;
    uint32_t glyphIndex = 0;
    int penX = 0;
    int offsetX = 0;
    int offsetY = 0;
};

// A shaped line of text: its glyphs in visual order and its total advance.
struct TextLayout {
    std::vector<PositionedGlyph> glyphs;
    int advance = 0;
};

// Gives the face that should draw a character the primary face lacks, or null
// to draw it with the primary face's missing-glyph shape.
using FallbackFaceFinder = std::function<const FontFace*(char32_t)>;

// Splits the text into runs of one face (the primary face wherever it has the
// character, a fallback face elsewhere), shapes each run and places the runs
// one after the other. Advances are rounded to whole pixels per glyph, so a
// string's width is the sum of its glyphs' widths.
[[nodiscard]] TextLayout layOutText(const FontFace& primary, std::u32string_view text,
                                    const FallbackFaceFinder& fallbackFor);

} // namespace quill
