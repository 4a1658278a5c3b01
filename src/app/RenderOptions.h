#pragma once

#include "scene/SceneBuilder.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quill {

// What `quilloscope --render OUT [options] FILE` asks for. Defaults are those
// the program starts with: Ball+Line, an 800 x 600 picture, the view's first
// slider positions, black background.
struct RenderOptions {
    std::string output;
    std::string input;
    int32_t displayFlags = 0x303; // Ball+Line
    int width = 800;
    int height = 600;
    int azimuth = -60;          // azimuth slider position, degrees
    int elevation = -20;        // elevation slider position, degrees
    std::optional<double> zoom; // zoom angle, degrees; none = fitted
    bool stereo = false;
    uint32_t background = 0; // colour word 0x00BBGGRR
    int format = 0;          // 1-9, or 0 for the output's extension
    int frames = 0;          // 0: one picture, no timing
    int threads = 0;         // threads for volume boxes; 0: one per processor
    BondSource bonds = BondSource::File;
};

// The display-mode names of the command line and their display flags.
[[nodiscard]] std::optional<int32_t> displayFlagsOfMode(std::string_view name);

// The bond sources of the command line ("file", "distance": the file's bonds
// and those found by distance).
[[nodiscard]] std::optional<BondSource> bondSourceOfName(std::string_view name);

// Reads the arguments that follow "--render". On failure, an empty result
// and a one-line reason in `error`.
[[nodiscard]] std::optional<RenderOptions>
parseRenderOptions(std::span<const std::string_view> arguments, std::string& error);

} // namespace quill
