/*
 * Turns the words after --render into a RenderOptions. The first word is the output path, a word
 * without a leading '-' is the molecule file, --stereo stands alone, and every other option takes
 * the next word as its value. Each value goes through a small parser (whole-string number, WxH,
 * six hex digits, name tables) with range checks. The first bad word stops parsing and leaves a
 * one-line reason in error.
 */
#include "app/RenderOptions.h"

#include <array>
#include <charconv>
#include <utility>

namespace quill {
namespace {

// The largest picture side accepted: enough for any screen or print, small
// enough that a typing mistake does not ask for gigabytes.
constexpr int kMaxSide = 16384;
// Upper limits, inclusive, for --frames and --threads.
constexpr int kMaxFrames = 100000;
constexpr int kMaxThreads = 256;

// Looked up in order by displayFlagsOfMode. The flags reach the scene builder unchanged.
constexpr std::array<std::pair<std::string_view, int32_t>, 6> kModes{{
    {"sphere", 0x001},
    {"line-label", 0x700},
    {"ball-line", 0x303},
    {"ball-cylinder", 0x103},
    {"translucent", 0x305},
    {"volume", 0x008},
}};

// The whole text must be consumed, so "12px", "" and " 12" all fail. std::from_chars also rejects
// a leading '+'.
template <class T> bool parseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

// The text is split at the first 'x': "800x600" gives 800 and 600, while "800x600x2" fails because
// "600x2" is not a number. Each side must be between 1 and kMaxSide.
bool parseSize(std::string_view text, int& width, int& height) {
    const size_t cross = text.find('x');
    if (cross == std::string_view::npos)
        return false;
    return parseNumber(text.substr(0, cross), width) &&
           parseNumber(text.substr(cross + 1), height) && width >= 1 && height >= 1 &&
           width <= kMaxSide && height <= kMaxSide;
}

// RRGGBB as a colour word (red in the low byte).
bool parseColour(std::string_view text, uint32_t& colourWord) {
    // Exactly six hex digits, in either case. For example, "FF8000" gives rgb 0xFF8000, which is
    // reordered to 0x0080FF, with red in the low byte.
    if (text.size() != 6)
        return false;
    uint32_t rgb = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + 6, rgb, 16);
    if (error != std::errc() || stop != text.data() + 6)
        return false;
    colourWord = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    return true;
}

} // namespace

// Returns nullopt for an unknown name, which the parser reports as a bad value.
std::optional<int32_t> displayFlagsOfMode(std::string_view name) {
    for (const auto& [modeName, flags] : kModes)
        if (modeName == name)
            return flags;
    return std::nullopt;
}

std::optional<BondSource> bondSourceOfName(std::string_view name) {
    if (name == "file")
        return BondSource::File;
    if (name == "distance")
        return BondSource::FileAndDistance;
    return std::nullopt;
}

std::optional<RenderOptions> parseRenderOptions(std::span<const std::string_view> arguments,
                                                std::string& error) {
    RenderOptions options;
    // The output must come first, so "--render --mode sphere ..." is refused rather than taking an
    // option as the path.
    if (arguments.empty() || arguments[0].starts_with("-")) {
        error = "--render needs the output file first: --render OUT [options] FILE";
        return std::nullopt;
    }
    options.output = std::string(arguments[0]);
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view option = arguments[i];
        // Any word without a leading '-' is the molecule file, and only one is allowed.
        if (!option.starts_with("-")) {
            if (!options.input.empty()) {
                error = "more than one molecule file: '" + options.input + "' and '" +
                        std::string(option) + "'";
                return std::nullopt;
            }
            options.input = std::string(option);
            continue;
        }
        // Checked before the value test because it is the only option without a value.
        if (option == "--stereo") {
            options.stereo = true;
            continue;
        }
        // This test comes before the name check, so an unknown option in last place is reported as
        // needing a value.
        if (i + 1 >= arguments.size()) {
            error = "option '" + std::string(option) + "' needs a value";
            return std::nullopt;
        }
        // The ++i consumes the value so the loop skips it. The value is taken whatever it starts
        // with, so "--azimuth -90" works.
        const std::string_view value = arguments[++i];
        bool valid = true;
        if (option == "--mode") {
            const auto flags = displayFlagsOfMode(value);
            valid = flags.has_value();
            if (valid)
                options.displayFlags = *flags;
        } else if (option == "--bonds") {
            const auto bonds = bondSourceOfName(value);
            valid = bonds.has_value();
            if (valid)
                options.bonds = *bonds;
        } else if (option == "--size") {
            valid = parseSize(value, options.width, options.height);
        } else if (option == "--azimuth") {
            // Any int is accepted here, because render wraps the azimuth and the camera clamps the
            // elevation.
            valid = parseNumber(value, options.azimuth);
        } else if (option == "--elevation") {
            valid = parseNumber(value, options.elevation);
        } else if (option == "--zoom") {
            double zoom = 0.0;
            // Strictly between 0 and 90, because ViewCamera::ViewWidth takes the tangent of this
            // angle.
            valid = parseNumber(value, zoom) && zoom > 0.0 && zoom < 90.0;
            if (valid)
                options.zoom = zoom;
        } else if (option == "--background") {
            valid = parseColour(value, options.background);
        } else if (option == "--format") {
            // 0 stays reserved for "use the output's extension", so an explicit value must be 1 to
            // 9.
            valid =
                parseNumber(value, options.format) && options.format >= 1 && options.format <= 9;
        } else if (option == "--frames") {
            // At least 1, so frames is 0 only when --frames was not given.
            valid = parseNumber(value, options.frames) && options.frames >= 1 &&
                    options.frames <= kMaxFrames;
        } else if (option == "--threads") {
            valid = parseNumber(value, options.threads) && options.threads >= 1 &&
                    options.threads <= kMaxThreads;
        } else {
            error = "unknown option '" + std::string(option) + "' (see --help)";
            return std::nullopt;
        }
        if (!valid) {
            error = "bad value '" + std::string(value) + "' for " + std::string(option) +
                    " (see --help)";
            return std::nullopt;
        }
    }
    // Only checked after every word is read, because the file may come before or after the
    // options.
    if (options.input.empty()) {
        error = "no molecule file given: --render OUT [options] FILE";
        return std::nullopt;
    }
    return options;
}

} // namespace quill
