#pragma once

#include "base/Geometry.h"

class KDC;
class KDIB;

// Showing a pixel surface in a context. The surface type belongs to the
// base library, which knows nothing of contexts, so these live here as free
// functions rather than members.
//
// 32-bit surfaces are selected into a memory context and copied with a
// block transfer; other depths are converted through their colour table.
// Rectangles are exclusive (right and bottom outside), the source one in
// the surface's pixels counted from the top, the destination in the
// context's coordinates. Parts of the source rectangle outside the surface
// draw nothing. False when there is nothing to draw or no context.

// Draws the source rectangle with its top-left corner at (x, y).
bool Draw(const KDIB& dib, KDC& dc, int x, int y, const quill::Rect& sourceRect);
// Scales the source rectangle onto the destination rectangle.
bool StretchDraw(const KDIB& dib, KDC& dc, const quill::Rect& destination,
                 const quill::Rect& sourceRect);

// A surface pixel is a framework pixel to Draw, so at device scale 2 the
// surface is scaled up smoothly. A picture made at screen resolution (the
// context's client size times its DeviceScale) is shown with DrawPixels
// instead: the source rectangle lands one surface pixel to one screen pixel
// with its top-left corner at (x, y), covering 1 / DeviceScale of its size
// in the context's coordinates.
bool DrawPixels(const KDIB& dib, KDC& dc, int x, int y, const quill::Rect& sourceRect);
