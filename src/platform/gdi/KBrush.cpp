/*
 * Gives KBrush its handle. A colour that equals a stock brush's colour borrows that shared object.
 * Any other colour gets a new solid BrushObject owned by the wrapper. The default constructor
 * borrows the stock null brush.
 */
#include "platform/gdi/KBrush.h"

#include "platform/draw/StockObjects.h"

#include <memory>
#include <optional>

namespace {

// Only exact 0xRRGGBB values match; 0x010101, for example, gets a brush of its own.
std::optional<quill::StockObject> stockBrushFor(uint32_t colour) {
    switch (colour) {
    case 0x000000:
        return quill::StockObject::BlackBrush;
    case 0x404040:
        return quill::StockObject::DarkGreyBrush;
    case 0x808080:
        return quill::StockObject::GreyBrush;
    case 0xC0C0C0:
        return quill::StockObject::LightGreyBrush;
    case 0xFFFFFF:
        return quill::StockObject::WhiteBrush;
    default:
        return std::nullopt;
    }
}

} // namespace

KBrush::KBrush() : KGDIOBJ(quill::DrawObjectKind::Brush) {
    Attach(quill::stockObject(quill::StockObject::NullBrush), quill::Ownership::Borrowed);
}

KBrush::KBrush(uint32_t colour) : KGDIOBJ(quill::DrawObjectKind::Brush) {
    Create(colour);
}

void KBrush::Create(uint32_t colour) {
    // Borrowing means each of the five common colours is served by one shared object.
    if (const auto stock = stockBrushFor(colour)) {
        Attach(quill::stockObject(*stock), quill::Ownership::Borrowed);
        return;
    }
    Attach(std::make_shared<quill::BrushObject>(quill::BrushStyle::Solid, colour),
           quill::Ownership::Owned);
}
