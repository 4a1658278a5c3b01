/*
 * Splits a line into blank-separated fields, taking quoted ones without their quotes, and stores
 * each as a view into the line, so the vector's capacity carries over from call to call.
 */
#include "molecule/BlankFields.h"

namespace quill {
namespace {

constexpr bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

constexpr bool isQuote(char c) {
    return c == '"' || c == '\'';
}

} // namespace

void BlankFields::split(std::string_view line) {
    fields_.clear();
    size_t at = 0;
    const size_t size = line.size();
    while (true) {
        while (at < size && isBlank(line[at]))
            ++at;
        if (at == size)
            return;
        if (isQuote(line[at])) {
            const size_t closing = line.find(line[at], at + 1);
            const size_t end = closing == std::string_view::npos ? size : closing;
            fields_.push_back(line.substr(at + 1, end - at - 1));
            // An unclosed quote ends at the line's end; otherwise scanning resumes past the
            // closing quote, so in `"ab"cd` the text "cd" becomes a field of its own.
            at = end == size ? size : end + 1;
            continue;
        }
        const size_t start = at;
        while (at < size && !isBlank(line[at]))
            ++at;
        fields_.push_back(line.substr(start, at - start));
    }
}

} // namespace quill
