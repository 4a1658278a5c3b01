#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quill::test {

// ImageMagick's command-line tools as independent readers of the files we
// write. Every call runs a process; keep their number small.
class ImageMagick {
public:
    // True when both `identify` and `convert` can be run.
    static bool Available();

    struct Identity {
        std::string format; // ImageMagick's name: "BMP", "JPEG", "JP2", ...
        int width = 0;
        int height = 0;
    };
    // What `identify` says of the file's first picture, or nothing when it
    // cannot read it.
    static std::optional<Identity> Identify(const std::filesystem::path& file);

    // The file's first picture decoded to 8-bit red, green, blue, top row
    // first, or nothing when it cannot be decoded. extraOptions go between
    // the input and the output (for example "-scale 256x192!").
    static std::optional<std::vector<uint8_t>> DecodeRgb(const std::filesystem::path& file,
                                                         const std::string& extraOptions = "");
};

} // namespace quill::test
