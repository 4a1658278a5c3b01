#pragma once

#include "platform/draw/DrawObject.h"

#include <cstdint>

class KDC;

namespace quill {

// A drawing object selected into a context for a scope: the object it
// replaced is put back when the scope ends, whatever the caller had
// selected (a wrapper or a bare handle), so drawing here never changes the
// caller's selection. Select may be called again to change the object; the
// first one replaced is still the one put back.
class SelectedObject {
public:
    SelectedObject(KDC& dc, DrawObjectKind kind) : dc_(dc), kind_(kind) {}
    SelectedObject(KDC& dc, DrawObjectHandle object);
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject();

    void Select(DrawObjectHandle object);

private:
    KDC& dc_;
    DrawObjectKind kind_;
    DrawObjectHandle original_;
};

// Drawing objects made for one draw.
[[nodiscard]] DrawObjectHandle solidPen(uint32_t colour, int width = 1);
[[nodiscard]] DrawObjectHandle solidBrush(uint32_t colour);
[[nodiscard]] DrawObjectHandle nullBrush();
[[nodiscard]] DrawObjectHandle fontOf(const LogicalFont& description);

} // namespace quill
