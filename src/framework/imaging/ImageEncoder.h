#pragma once

#include "framework/imaging/ImageFormat.h"
#include "framework/imaging/ImageView.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quill::imaging {

// The picture as a complete file of the format, or nothing when the picture
// is not valid (see ImageView::IsValid), is too large for the format, or the
// encoder fails, running out of memory included.
[[nodiscard]] std::optional<std::vector<uint8_t>> encodePicture(const ImageView& image,
                                                                ImageFormat format);

} // namespace quill::imaging
