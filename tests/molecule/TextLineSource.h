#pragma once

#include "molecule/LineSource.h"

#include <string>
#include <string_view>

namespace quill::test {

// Lines of a text held in memory, cut the way the text file class cuts them:
// at LF, CR LF or a lone CR, with no extra empty line after a final line end.
// Counts how often it was rewound, for the two-pass reader.
class TextLineSource final : public LineSource {
public:
    explicit TextLineSource(std::string text) : text_(std::move(text)) {}

    bool nextLine(std::string_view& line) override {
        if (at_ >= text_.size())
            return false;
        const size_t end = text_.find_first_of("\r\n", at_);
        if (end == std::string::npos) {
            line = std::string_view(text_).substr(at_);
            at_ = text_.size();
            return true;
        }
        line = std::string_view(text_).substr(at_, end - at_);
        at_ = end + 1;
        if (text_[end] == '\r' && at_ < text_.size() && text_[at_] == '\n')
            ++at_;
        return true;
    }

    void rewind() override {
        at_ = 0;
        ++rewinds_;
    }

    [[nodiscard]] int rewinds() const { return rewinds_; }

private:
    std::string text_;
    size_t at_ = 0;
    int rewinds_ = 0;
};

} // namespace quill::test
