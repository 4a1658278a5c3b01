#pragma once

#include "framework/imaging/ImageView.h"
#include "framework/imaging/TrueColourImage.h"

namespace quill::imaging {

// A smaller copy of a true-colour picture, each target pixel the average of
// the source area it covers (partly covered source pixels count by the part
// covered), so thin bright edges fade instead of flickering in or out. The
// target size must be positive and no larger than the source.
TrueColourImage scaleDown(const ImageView& trueColour, int width, int height);

} // namespace quill::imaging
