#pragma once

#include "base/Geometry.h"
#include "framework/KRect.h"
#include "framework/WinOptions.h"

#include <cstdint>

// The geometry of child layout, apart from windows so that it can be read
// and tested on its own. Rectangles are in the parent's client coordinates.

// Where an anchored child goes. `requested` is the rectangle the child asked
// for while its parent's layout area had the size `reference`; every edge
// the anchors tie to the far side moves by as much as that side moved since,
// the other edges stay. A fixed width or height keeps the requested extent:
// measured from the left (top) edge, or from the right (bottom) edge when
// only that one follows. A child never gets a negative extent.
[[nodiscard]] KRect AnchoredRect(const KRect& requested, quill::Size reference, const KRect& area,
                                 uint8_t anchors);

// Docks a child of the given thickness (height for top and bottom, width for
// left and right) along one side of `area`, which loses that strip: the
// child's rectangle is returned. A thickness larger than the area takes
// what is there. Fill (and None) take the whole area and cut nothing.
[[nodiscard]] KRect DockRect(KRect& area, int thickness, KDock side);
