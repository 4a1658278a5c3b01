#pragma once

#include "base/Geometry.h"

#include <cstdint>

class KDC;
class KStr;

// The one place where the window classes draw text: plain text in the
// interface font. Everything the framework writes on screen goes through
// these two functions, so that the rich-text drawer can take their place
// in one step.

// Draws the text with its top-left corner at (x, top) in the colour
// (0x00BBGGRR), on a transparent background; returns its extent.
quill::Size DrawWindowText(KDC& dc, int x, int top, const KStr& text, uint32_t colour);
// The extent DrawWindowText would give (advance and cell height).
[[nodiscard]] quill::Size MeasureWindowText(KDC& dc, const KStr& text);
