/*
 * Builds font wrappers in two ways: a stock font borrowed by number, or a new owned font object
 * made from a full description, where a face name, height and style bits are first turned into
 * that description. Description reads back what the held font object was made from.
 */
#include "platform/gdi/KFont.h"

#include "base/KStr.h"
#include "platform/draw/StockObjects.h"

#include <memory>

namespace {

// Bold maps to the bold weight and any other style to normal. The italic, underline and strike-out
// flags each follow their own bit, and outline output precision is always set. For example,
// Bold|Italic gives bold weight and italic true, with underline and strike-out false.
quill::LogicalFont describe(std::string_view faceName, int height, quill::FontStyle style) {
    using quill::FontStyle;
    quill::LogicalFont description;
    description.faceName = std::string(faceName);
    description.height = height;
    description.weight = quill::hasStyle(style, FontStyle::Bold) ? quill::font_weight::Bold
                                                                 : quill::font_weight::Normal;
    description.italic = quill::hasStyle(style, FontStyle::Italic);
    description.underline = quill::hasStyle(style, FontStyle::Underline);
    description.strikeOut = quill::hasStyle(style, FontStyle::StrikeOut);
    description.outPrecision = quill::kOutputPrecisionOutline;
    return description;
}

} // namespace

KFont::KFont(int sharedFont) : KGDIOBJ(quill::DrawObjectKind::Font) {
    // Only kInterfaceFont (1) picks the interface font; 0, 2 or any other number gets the system
    // font.
    const auto which = sharedFont == kInterfaceFont ? quill::StockObject::InterfaceFont
                                                    : quill::StockObject::SystemFont;
    Attach(quill::stockObject(which), quill::Ownership::Borrowed);
}

KFont::KFont(std::string_view faceName, int height, quill::FontStyle style)
    : KGDIOBJ(quill::DrawObjectKind::Font) {
    Create(describe(faceName, height, style));
}

KFont::KFont(const KStr& faceName, int height, quill::FontStyle style)
    : KFont(std::string_view(faceName.ToUtf8()), height, style) {}

KFont::KFont(const quill::LogicalFont& description) : KGDIOBJ(quill::DrawObjectKind::Font) {
    Create(description);
}

void KFont::Create(const quill::LogicalFont& description) {
    Attach(std::make_shared<quill::FontObject>(description), quill::Ownership::Owned);
}

const quill::LogicalFont* KFont::Description() const {
    // The cast relies on Attach taking only font-kind handles; an empty wrapper gives null.
    const auto* font = static_cast<const quill::FontObject*>(Handle().get());
    return font ? &font->description : nullptr;
}
