#pragma once

#include "base/KDIB.h"

namespace quill::test {

// A picture like a rendered molecule: shaded spheres of several element
// colours (lit from the upper left, with a white highlight) on black, laid
// out relative to the picture's size so that any size shows the same scene.
// Depth 32 or 24.
KDIB shadedSpheres(int width, int height, int bitsPerPixel = 32);

} // namespace quill::test
