#pragma once

#include "base/ErrorLog.h"
#include "base/FileSystem.h"

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace quill::test {

// Watches the error log from the moment it is made: how many lines this
// process asked for since, and whether the log gained a line that begins
// with a given text. Other test processes append to the same file, so a
// watch looks for its line rather than at the last one.
class ErrorLogWatch {
public:
    ErrorLogWatch() : count_(ErrorLogCount()), start_(read().size()) {}

    [[nodiscard]] int newLines() const { return ErrorLogCount() - count_; }
    [[nodiscard]] bool wrote(std::string_view lineStart) const {
        const std::string text = read();
        std::string needle(1, '\n');
        needle.append(lineStart);
        return start_ <= text.size() &&
               text.find(needle, start_ == 0 ? 0 : start_ - 1) != std::string::npos;
    }

private:
    static std::string read() {
        std::ifstream file(ModuleFileName() + ".log", std::ios::binary);
        std::ostringstream text;
        text << "\n" << file.rdbuf();
        return text.str();
    }

    int count_;
    size_t start_;
};

} // namespace quill::test
