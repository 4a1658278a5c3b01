#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace quill {

// The fields of a line separated by blanks (spaces and tabs), as the HIN and
// MLD formats write them. Runs of blanks count as one separator and leading
// blanks are skipped. A field that begins with a double or single quote runs
// to the matching quote and is taken without the quotes, blanks and all; a
// quote that is never closed runs to the end of the line.
//
// The fields are views into the line passed to split(), valid while it is.
// One object is meant to be reused for every line of a file, so that
// splitting allocates nothing once the longest line has been seen.
class BlankFields {
public:
    void split(std::string_view line);

    [[nodiscard]] size_t count() const { return fields_.size(); }
    // Field index (0-based), or an empty view when the line has fewer.
    [[nodiscard]] std::string_view operator[](size_t index) const {
        return index < fields_.size() ? fields_[index] : std::string_view{};
    }

private:
    std::vector<std::string_view> fields_;
};

} // namespace quill
