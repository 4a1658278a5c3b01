#pragma once

#include "base/KDIB.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace quill::test {

// The picture's colours as 8-bit red, green, blue, top row first: the form
// ImageMagick decodes to.
std::vector<uint8_t> rgbOf(const KDIB& picture);

// Peak signal-to-noise ratio in dB of two equally long RGB blocks; infinite
// when they are equal, 0 when their lengths differ.
double psnr(std::span<const uint8_t> expected, std::span<const uint8_t> actual);

// Writes RGB bytes as a binary PPM file, a format simple enough to trust as
// a reference for ImageMagick.
void writePpm(const std::filesystem::path& file, int width, int height,
              std::span<const uint8_t> rgb);

std::vector<uint8_t> readFile(const std::filesystem::path& file);

// A fresh folder for one test's files, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    [[nodiscard]] std::string File(const std::string& name) const {
        return (path_ / name).string();
    }

private:
    std::filesystem::path path_;
};

} // namespace quill::test
