#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quill::imaging {

// Creates or truncates the file at the path (UTF-8 bytes) and writes the
// bytes to it. False when the file cannot be opened or any write, flush or
// the close fails; a regular file left incomplete that way is removed, so
// a full disk leaves no truncated picture behind.
[[nodiscard]] bool writeWholeFile(const std::string& path, std::span<const uint8_t> bytes);

} // namespace quill::imaging
