#pragma once

#include "platform/gdi/KBrush.h"

class KBitmap;

// A brush that tiles a copy of a bitmap from the device's origin. A
// monochrome bitmap is drawn in the context's text colour (black pixels) and
// background colour (white ones). Made from a bitmap without a handle, it
// writes error 8197 (kbitmap) and has no handle.
class KPatBrush : public KBrush {
public:
    KPatBrush() : KBrush(Empty{}) {}
    explicit KPatBrush(const KBitmap& bitmap);

    bool Create(const KBitmap& bitmap);
};
