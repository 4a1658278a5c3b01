#pragma once

#include <cstdint>
#include <span>

class KDC;
struct TextStyle;

// Control characters (the set 0xFC) drawn as visible glyphs on a line whose
// text has the given ascent and descent (h = ascent + descent, unit
// u = (h + 4) / 2), each in a box from the pen position and y - ascent - 1:
//
//   0x29 tab            a right arrow, 3u wide, mid grey
//   0x2A line feed      a down arrow, u wide, blue
//   0x2D carriage return  the same arrow in red
//   0x40 CR LF          the same arrow in dark grey
//   any other           its code - 0x20 as two hex digits in a box, in the
//                       text colour, with a font of the default set 0.8 h high
//
// Returns the advance (the glyphs' widths added up); draws only with `draw`.
int DrawControlGlyphs(KDC& dc, int x, int baseline, std::span<const uint8_t> codes,
                      const TextStyle& style, int ascent, int descent, bool draw);
