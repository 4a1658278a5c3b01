/*
 * Parses the comma-separated tab-order text into ids and finds an id's 1-based place.
 */
#include "framework/KChildRecord.h"

#include <charconv>
#include <string>

std::vector<int> KChildRecord::TabIds() const {
    std::vector<int> ids;
    const std::string text = tabOrder.ToUtf8();
    size_t start = 0;
    // The <= visits the field after the last comma, and the empty text; once no comma remains,
    // start passes size and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        size_t first = start;
        size_t last = end;
        while (first < last && text[first] == ' ')
            ++first;
        while (last > first && text[last - 1] == ' ')
            --last;
        int id = 0;
        const auto [rest, error] = std::from_chars(text.data() + first, text.data() + last, id);
        // "3, x,2" gives 3 and 2: empty fields and "1a" are dropped because the number must fill
        // the trimmed field.
        if (error == std::errc() && rest == text.data() + last && first < last)
            ids.push_back(id);
        start = end + 1;
    }
    return ids;
}

// The text is parsed again on each call; a duplicated id gives its first place.
int KChildRecord::TabPositionOf(int id) const {
    const std::vector<int> ids = TabIds();
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id)
            return static_cast<int>(i) + 1;
    return 0;
}
