/*
 * Chooses the whole-number device scale from the program's setting, then the desktop's, then the
 * font resolution, falling back to 1. The settings are parsed as whole numbers and clamped to the
 * allowed range. deviceScaleFromEnvironment fills those settings from environment variables.
 */
#include "platform/DeviceScale.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace quill {
namespace {

// Font resolutions from which a screen counts as twice and three times as
// dense as the 96 dpi the framework's sizes are made for.
constexpr double kDoubleDensityDpi = 144.0;
constexpr double kTripleDensityDpi = 240.0;

// A value parses only if it is entirely a decimal integer: "1.5" stops at the dot and is rejected.
// Results are clamped, so "7" gives 3 and "0" or "-2" gives 1.
std::optional<int> wholeNumber(std::optional<std::string_view> text) {
    if (!text)
        return std::nullopt;
    const std::string_view digits = *text;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return std::clamp(value, kSmallestDeviceScale, kLargestDeviceScale);
}

std::optional<std::string_view> environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return std::string_view(value);
}

} // namespace

int chooseDeviceScale(const DeviceScaleSources& sources) {
    if (const auto scale = wholeNumber(sources.programSetting))
        return *scale;
    if (const auto scale = wholeNumber(sources.desktopSetting))
        return *scale;
    // For example, 192 dpi gives 2, while 120 dpi falls through to 1.
    if (sources.fontDpi) {
        if (*sources.fontDpi >= kTripleDensityDpi)
            return 3;
        if (*sources.fontDpi >= kDoubleDensityDpi)
            return 2;
    }
    return kSmallestDeviceScale;
}

int deviceScaleFromEnvironment(std::optional<double> fontDpi) {
    // An unset variable becomes nullopt, so that source is skipped.
    return chooseDeviceScale({environment("QUILL_SCALE"), environment("GDK_SCALE"), fontDpi});
}

} // namespace quill
