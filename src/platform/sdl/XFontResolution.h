#pragma once

#include <optional>

namespace quill {

// The font resolution the X server's resources give (Xft.dpi), in dots per
// inch; none without an X display or without that resource. Desktops set it
// to tell programs how dense the screen is.
[[nodiscard]] std::optional<double> readXFontResolution();

} // namespace quill
