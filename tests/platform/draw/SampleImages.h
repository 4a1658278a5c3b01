#pragma once

#include "platform/Surface.h"

#include <string_view>

namespace quill::test {

// Writes the surface as a 24-bit BMP file named after the sample into the
// folder named by QUILL_DRAW_SAMPLES, so that a person can look at what a
// test drew (convert it with ImageMagick to view it as PNG). Does nothing
// when the variable is not set.
void writeSampleImage(const Surface& surface, std::string_view name);

} // namespace quill::test
