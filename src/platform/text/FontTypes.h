#pragma once

#include <string>

namespace quill {

enum class FontWeight { Normal, Bold };
enum class FontSlant { Upright, Italic };

// What a caller asks for: a face name as the user interface knows it (empty
// means the default face), a character height in pixels (the em size, as a
// negative height asks of the classic font interfaces) and a style.
struct FontRequest {
    std::string faceName;
    int pixelHeight = 12;
    FontWeight weight = FontWeight::Normal;
    FontSlant slant = FontSlant::Upright;
    // The language the text is in, as fontconfig names it ("ja", "zh-tw"),
    // so that a face name standing for a national face finds one; empty
    // when the text says nothing of its language.
    std::string language;

    friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

// Text metrics in whole pixels, laid out as the classic text-metric record:
// the cell is ascent + descent high, external leading is the extra room the
// font asks for between lines.
struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int externalLeading = 0;

    [[nodiscard]] int CellHeight() const { return ascent + descent; }
};

// The advance box of a string: the sum of its whole-pixel advances by the
// cell height of the font it was measured with.
struct TextExtent {
    int width = 0;
    int height = 0;
};

} // namespace quill
