#pragma once

#include "platform/draw/DrawObject.h"

namespace quill {

// The objects every context starts with and the shared objects of the
// library. They are made on first use, live for the whole run and are never
// deleted through a wrapper.
enum class StockObject : uint8_t {
    BlackPen,
    WhitePen,
    NullPen,
    // The three shared grey pens (0xC0C0C0, 0x808080, 0x404040, width 1).
    LightGreyPen,
    GreyPen,
    DarkGreyPen,
    BlackBrush,
    DarkGreyBrush,
    GreyBrush,
    LightGreyBrush,
    WhiteBrush,
    NullBrush,
    // The font a context starts with: the default face, bold, 16 pixels high.
    SystemFont,
    // The shared interface font: "Arial", cell height 14, normal weight.
    InterfaceFont,
    // The 1 x 1 bitmap a memory context starts with.
    DefaultBitmap,
};

[[nodiscard]] DrawObjectHandle stockObject(StockObject which);

} // namespace quill
