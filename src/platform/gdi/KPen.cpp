/*
 * Chooses between stock pens and new solid pens. Width 1 in one of five exact colours borrows a
 * stock pen, a negative width leaves the wrapper empty, and anything else makes an owned solid
 * pen.
 */
#include "platform/gdi/KPen.h"

#include "platform/draw/StockObjects.h"

#include <memory>
#include <optional>

namespace {

// Only an exact colour word matches: 0xC0C0C1 at width 1, or black at width 2, gives nullopt and
// so a new pen.
std::optional<quill::StockObject> stockPenFor(uint32_t colour, int width) {
    if (width != 1)
        return std::nullopt;
    switch (colour) {
    case 0x000000:
        return quill::StockObject::BlackPen;
    case 0xFFFFFF:
        return quill::StockObject::WhitePen;
    case 0xC0C0C0:
        return quill::StockObject::LightGreyPen;
    case 0x808080:
        return quill::StockObject::GreyPen;
    case 0x404040:
        return quill::StockObject::DarkGreyPen;
    default:
        return std::nullopt;
    }
}

} // namespace

KPen::KPen() : KGDIOBJ(quill::DrawObjectKind::Pen) {
    Attach(quill::stockObject(quill::StockObject::NullPen), quill::Ownership::Borrowed);
}

KPen::KPen(uint32_t colour, int width) : KGDIOBJ(quill::DrawObjectKind::Pen) {
    Create(colour, width);
}

void KPen::Create(uint32_t colour, int width) {
    if (const auto stock = stockPenFor(colour, width)) {
        Attach(quill::stockObject(*stock), quill::Ownership::Borrowed);
        return;
    }
    // This is checked after the stock lookup, which already refuses every width but 1.
    if (width < 0) {
        Release();
        return;
    }
    Attach(std::make_shared<quill::PenObject>(quill::PenStyle::Solid, width, colour),
           quill::Ownership::Owned);
}
