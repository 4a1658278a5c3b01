#pragma once

#include <optional>
#include <string_view>

namespace quill {

// The device scale is the whole number of screen pixels per framework pixel
// in each direction. Every size the framework works with (window
// rectangles, mouse positions, fonts, pens) is in framework pixels; the
// surfaces windows paint into hold screen pixels, so that text and lines
// come out sharp on a high-density screen instead of magnified.
constexpr int kSmallestDeviceScale = 1;
constexpr int kLargestDeviceScale = 3;

// Where the scale may come from, most telling first.
struct DeviceScaleSources {
    // The program's own setting (QUILL_SCALE).
    std::optional<std::string_view> programSetting;
    // The desktop's setting for its toolkits (GDK_SCALE).
    std::optional<std::string_view> desktopSetting;
    // The X server's font resolution (the Xft.dpi resource), dots per inch.
    std::optional<double> fontDpi;
};

// The program's setting when it holds a whole number, else the desktop's,
// else 2 from 144 dpi and 3 from 240 dpi, else 1. Whole numbers outside 1 to
// 3 are brought into that range; anything else (empty, "1.5", "x") counts as
// not set.
[[nodiscard]] int chooseDeviceScale(const DeviceScaleSources& sources);

// QUILL_SCALE and GDK_SCALE from the environment, with the given font
// resolution (the real backend reads it from the X server).
[[nodiscard]] int deviceScaleFromEnvironment(std::optional<double> fontDpi);

} // namespace quill
