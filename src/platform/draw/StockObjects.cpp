/*
 * Builds the library's stock pens, brushes, fonts and 1 x 1 bitmap into an array indexed by the
 * StockObject value, and hands out shared handles to them. makeStock fills each slot through a
 * small lambda. stockObject keeps the array in a function-local static, so it is built on the
 * first call and then reused for the rest of the run.
 */
#include "platform/draw/StockObjects.h"

#include <array>

namespace quill {
namespace {

// The array size depends on DefaultBitmap being the last enumerator; a value declared after it
// would fall outside the array, and stockObject would return null for it.
constexpr int kStockCount = int(StockObject::DefaultBitmap) + 1;

DrawObjectHandle pen(PenStyle style, uint32_t colour) {
    return std::make_shared<PenObject>(style, 1, colour, true);
}

DrawObjectHandle brush(BrushStyle style, uint32_t colour) {
    return std::make_shared<BrushObject>(style, colour, true);
}

DrawObjectHandle font(const char* face, int height, int weight) {
    LogicalFont description;
    description.faceName = face;
    description.height = height;
    description.weight = weight;
    return std::make_shared<FontObject>(std::move(description), true);
}

// Each enumerator from BlackPen to DefaultBitmap is put below; a slot that no put call fills stays
// a null handle.
std::array<DrawObjectHandle, kStockCount> makeStock() {
    std::array<DrawObjectHandle, kStockCount> objects;
    auto put = [&objects](StockObject which, DrawObjectHandle object) {
        objects[size_t(which)] = std::move(object);
    };
    put(StockObject::BlackPen, pen(PenStyle::Solid, 0x000000));
    put(StockObject::WhitePen, pen(PenStyle::Solid, 0xFFFFFF));
    put(StockObject::NullPen, pen(PenStyle::Null, 0));
    put(StockObject::LightGreyPen, pen(PenStyle::Solid, 0xC0C0C0));
    put(StockObject::GreyPen, pen(PenStyle::Solid, 0x808080));
    put(StockObject::DarkGreyPen, pen(PenStyle::Solid, 0x404040));
    put(StockObject::BlackBrush, brush(BrushStyle::Solid, 0x000000));
    put(StockObject::DarkGreyBrush, brush(BrushStyle::Solid, 0x404040));
    put(StockObject::GreyBrush, brush(BrushStyle::Solid, 0x808080));
    put(StockObject::LightGreyBrush, brush(BrushStyle::Solid, 0xC0C0C0));
    put(StockObject::WhiteBrush, brush(BrushStyle::Solid, 0xFFFFFF));
    put(StockObject::NullBrush, brush(BrushStyle::Null, 0));
    put(StockObject::SystemFont, font("", 16, font_weight::Bold));
    put(StockObject::InterfaceFont, font("Arial", 14, font_weight::Normal));
    put(StockObject::DefaultBitmap, BitmapObject::create({1, 1}, false, true));
    return objects;
}

} // namespace

DrawObjectHandle stockObject(StockObject which) {
    // A function-local static is initialised once, on first use, and C++ makes that initialisation
    // thread-safe.
    static const std::array<DrawObjectHandle, kStockCount> objects = makeStock();
    const auto index = size_t(which);
    // A value outside the array, such as StockObject(200) cast from a byte, gives null instead of
    // reading past the end.
    return index < objects.size() ? objects[index] : nullptr;
}

} // namespace quill
