#pragma once

#include "platform/gdi/KGDIOBJ.h"

#include <cstdint>

// A pen: lines and outlines. Width 1 in black or white, and the three
// greys 0xC0C0C0, 0x808080 and 0x404040, are the stock and shared pens,
// which are borrowed, never deleted; any other colour or width makes a new
// solid pen. Without arguments: the stock null pen (draws no outline).
// A negative width makes no pen at all; drawing with it draws nothing.
class KPen : public KGDIOBJ {
public:
    KPen();
    explicit KPen(uint32_t colour, int width = 1);

    // Replaces the pen as the constructor above makes it.
    void Create(uint32_t colour, int width = 1);
};
