/*
 * Selects a drawing object into a KDC's context for a scope and puts back the first object it
 * replaced on destruction; the free functions build the pens, brushes and fonts handed to it.
 */
#include "framework/richtext/SelectedObject.h"

#include "platform/draw/StockObjects.h"
#include "platform/gdi/KDC.h"

#include <memory>
#include <utility>

namespace quill {

SelectedObject::SelectedObject(KDC& dc, DrawObjectHandle object)
    : dc_(dc), kind_(object ? object->kind() : DrawObjectKind::Font) {
    Select(std::move(object));
}

SelectedObject::~SelectedObject() {
    if (original_ && dc_.Context())
        dc_.Context()->select(std::move(original_));
}

void SelectedObject::Select(DrawObjectHandle object) {
    DrawContext* context = dc_.Context();
    // An object of a kind other than the one fixed at construction is ignored.
    if (!context || !object || object->kind() != kind_)
        return;
    DrawObjectHandle replaced = context->select(std::move(object));
    if (!original_)
        original_ = std::move(replaced);
}

DrawObjectHandle solidPen(uint32_t colour, int width) {
    return std::make_shared<PenObject>(PenStyle::Solid, width, colour);
}

DrawObjectHandle solidBrush(uint32_t colour) {
    return std::make_shared<BrushObject>(BrushStyle::Solid, colour);
}

DrawObjectHandle nullBrush() {
    return stockObject(StockObject::NullBrush);
}

DrawObjectHandle fontOf(const LogicalFont& description) {
    return std::make_shared<FontObject>(description);
}

} // namespace quill
