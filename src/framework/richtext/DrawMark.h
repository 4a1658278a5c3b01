#pragma once

#include "framework/richtext/TextStyle.h"

#include <cstdint>
#include <span>

class KDC;

// Mark codes: the high byte 0x20, the low byte 0x20 + the mark number.
namespace mark_code {
constexpr uint16_t kFirst = 0x2021;
constexpr int kMarks = 91;
constexpr uint16_t Cross = 0x206F; // mark 79: two diagonal bars
constexpr uint16_t Ring = 0x2070;  // mark 80: a ring
} // namespace mark_code

// Draws one vector mark into the square (inclusive) in the context's text
// colour. Codes whose high byte is not 0x20, or whose low byte is below
// 0x21 or beyond the last mark, draw nothing. The shapes lie on a grid of
// sixteenths of the square (shrunk by one pixel on every side, except for
// marks 7 and 8, which fill it); numbers without a shape of their own draw
// a filled ellipse.
void DrawMark(KDC& dc, uint16_t code, const TextRect& square);

// A run of marks (two bytes each, the first the high byte; a last odd byte
// is a mark with a low byte of 0) on a line whose last text had the given
// ascent and descent. Each mark is a square of the style's height (made
// odd), after a gap of style.markGap, with its top at
// y - ascent + descent / 2; with style.markFrame it sits inside a square
// outline, a margin of 0.15 of the size (at least 2) away. Returns the
// advance: the marks times (size + gap). Draws only with `draw`, in the
// context's text colour.
int DrawMarkRun(KDC& dc, int x, int baseline, std::span<const uint8_t> codes,
                const TextStyle& style, int ascent, int descent, bool draw);
