#include "framework/imaging/FileOutput.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace quill::imaging {

namespace {

// Only a plain file is removed: the path may name a device (or a link), and
// those are not ours to delete.
void removeIncompleteFile(const std::string& path) {
    std::error_code error;
    if (std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::regular)
        std::filesystem::remove(path, error);
}

} // namespace

bool writeWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
    if (path.empty())
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool flushed = std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    if (written && flushed && closed)
        return true;
    removeIncompleteFile(path);
    return false;
}

} // namespace quill::imaging
