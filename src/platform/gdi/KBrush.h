#pragma once

#include "platform/gdi/KGDIOBJ.h"

#include <cstdint>

// A brush: fills. Black, 0x404040, 0x808080, 0xC0C0C0 and white are the
// stock brushes (borrowed); any other colour makes a new solid brush.
// Without arguments: the stock null brush (fills nothing).
class KBrush : public KGDIOBJ {
public:
    KBrush();
    explicit KBrush(uint32_t colour);

    void Create(uint32_t colour);

protected:
    // For pattern brushes.
    struct Empty {};
    explicit KBrush(Empty) : KGDIOBJ(quill::DrawObjectKind::Brush) {}
};
