#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Fixed columns of a text line, as the column-based formats number them:
// 1-based and inclusive.
namespace quill {

// Columns first..last of line. A field that lies partly beyond the end of the
// line is cut there; one that lies wholly beyond it is empty.
[[nodiscard]] constexpr std::string_view lineColumns(std::string_view line, size_t first,
                                                     size_t last) {
    if (first > line.size() || last < first)
        return {};
    return line.substr(first - 1, last - first + 1);
}

// The byte in column, or 0 when the line is shorter.
[[nodiscard]] constexpr uint8_t lineColumn(std::string_view line, size_t column) {
    return column >= 1 && column <= line.size() ? static_cast<uint8_t>(line[column - 1]) : 0;
}

} // namespace quill
