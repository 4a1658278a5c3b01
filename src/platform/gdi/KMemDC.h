#pragma once

#include "platform/gdi/KBitmap.h"
#include "platform/gdi/KDC.h"

class KDIB;

// A memory context: it draws into the bitmap selected into it (a 1 x 1
// bitmap until one is). Contexts here all draw 32-bit colour, so the
// context it is made compatible with only documents the intent.
class KMemDC : public KDC {
public:
    explicit KMemDC(const KDC* compatibleWith = nullptr);
    ~KMemDC() override;

    // Draws into a 32-bit pixel surface from now on (until another bitmap
    // is selected); false for other depths. The surface must outlive this.
    bool SelectDIB(KDIB& dib);

private:
    KBitmap dibBitmap_;
};
