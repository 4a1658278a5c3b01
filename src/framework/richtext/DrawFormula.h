#pragma once

#include "base/KSlice.h"
#include "framework/richtext/RichText.h"

class KDC;
struct TextStyle;

// The formula typesetter: sets one formula group (its bytes without the
// opener and closer, starting in the formula set; see FormulaTree.h) with
// its left end at x and its baseline at y. Text is set in "Times New
// Roman", signs in the symbol font; superscripts and subscripts at seven
// tenths of the height, raised by 0.4 and lowered by 0.2 of it; fractions
// stacked over a bar on the axis three tenths of the height above the
// baseline; the product dot raised by a quarter of the height.
//
// Leaves the formula's width, ascent, descent, external leading, origin and
// box in the style record's last-draw fields and changes nothing else of
// it. Measuring and drawing walk alike, so their widths agree.
bool DrawFormula(KDC& dc, int x, int y, const KSlice& group, TextStyle& style,
                 RichTextOutput output);
