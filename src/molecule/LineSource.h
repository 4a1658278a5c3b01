#pragma once

#include <string_view>

namespace quill {

// The lines of a text, one after another, without their line ends. The
// readers take their lines from here, so that their rules can be exercised
// on text in memory as well as on files.
class LineSource {
public:
    virtual ~LineSource() = default;

    // The next line, valid until the next call; false at the end.
    [[nodiscard]] virtual bool nextLine(std::string_view& line) = 0;
    // Back to the first line.
    virtual void rewind() = 0;
};

} // namespace quill
