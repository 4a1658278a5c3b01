#pragma once

#include "platform/draw/LogicalFont.h"
#include "platform/gdi/KGDIOBJ.h"

#include <cstdint>
#include <string_view>

class KStr;

namespace quill {
// Style bits of a font made from a face name and a height.
enum class FontStyle : uint8_t { Normal = 0, Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
constexpr FontStyle operator|(FontStyle a, FontStyle b) {
    return FontStyle(uint8_t(a) | uint8_t(b));
}
constexpr bool hasStyle(FontStyle set, FontStyle bit) {
    return (uint8_t(set) & uint8_t(bit)) != 0;
}
} // namespace quill

// A font. KFont(1) is the shared interface font ("Arial", cell height 14),
// KFont(n) for any other n the stock system font; both are borrowed. A face
// name with a height (logical units: negative a character height, positive
// a cell height) and a style, or a complete description, makes a new font.
class KFont : public KGDIOBJ {
public:
    static constexpr int kInterfaceFont = 1;

    explicit KFont(int sharedFont = kInterfaceFont);
    KFont(std::string_view faceName, int height, quill::FontStyle style = quill::FontStyle::Normal);
    KFont(const KStr& faceName, int height, quill::FontStyle style = quill::FontStyle::Normal);
    explicit KFont(const quill::LogicalFont& description);

    void Create(const quill::LogicalFont& description);
    // The description the font was made from; the stock one's for borrowed fonts.
    [[nodiscard]] const quill::LogicalFont* Description() const;
};
