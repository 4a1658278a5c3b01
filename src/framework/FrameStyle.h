#pragma once

#include "framework/KRect.h"

#include <array>
#include <cstdint>

class KDC;

// The frames the framework draws around a window's client part. A style
// draws a border of a fixed width just inside the window's edge:
//
//   style  border                                          width
//   0, 10  none                                            0
//   1      dark grey (0x404040) line                       1
//   2, 3   one edge, 2 sunken, 3 raised                    1
//   4, 5   two-pixel bevel, 4 sunken, 5 raised             2
//   6      sunken edge around a raised one (etched)        2
//   8      raised edge around a sunken one (bump)          2
//   7      sunken edge, light grey line, raised edge       3
//   9      raised edge, light grey line, sunken edge       3
//   11-13  no drawing, widths 1, 2, 3 (room for borders    1-3
//          that a window draws itself)
//
// A sunken edge is mid grey (0x808080) along the top and left and white
// along the bottom and right; a raised edge the other way round.
namespace frame_style {
constexpr int None = 0;
constexpr int Line = 1;
constexpr int Sunken = 2;
constexpr int Raised = 3;
constexpr int BevelSunken = 4;
constexpr int BevelRaised = 5;
constexpr int Etched = 6;
constexpr int SunkenBand = 7;
constexpr int Bump = 8;
constexpr int RaisedBand = 9;
constexpr int Last = 13;
} // namespace frame_style

// The border width of a style; 0 for styles outside 0..13.
[[nodiscard]] int FrameBorderWidth(int style);

// Draws the style's border inside `whole` (client coordinates).
void DrawFrameStyle(KDC& dc, const KRect& whole, int style);

// The margin bands: for the left, top, right and bottom side (bytes 0..3),
// a band of that many pixels inside the frame in the button-highlight
// colour; 255 makes the band as wide as the frame's border. Bytes 4..7 are
// kept for later use and draw nothing.
using KMargins = std::array<uint8_t, 8>;
// The width a margin byte stands for.
[[nodiscard]] int MarginWidth(uint8_t margin, int style);
void DrawMargins(KDC& dc, const KRect& whole, int style, const KMargins& margins);
