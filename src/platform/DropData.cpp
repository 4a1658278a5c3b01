/*
 * Tells which drop formats a DropData carries (files or text, each only when non-empty) and joins
 * its file names into one newline-separated string.
 */
#include "platform/WindowTypes.h"

namespace quill {

bool DropData::hasFormat(uint32_t format) const {
    if (format == drop_format::FileList)
        return !files.empty();
    if (format == drop_format::UnicodeText)
        return !text.empty();
    return false;
}

std::string DropData::fileList() const {
    std::string list;
    for (const std::string& name : files) {
        // Newlines go only between names, so {"a", "b"} gives "a\nb", with no trailing newline.
        if (!list.empty())
            list += '\n';
        list += name;
    }
    return list;
}

} // namespace quill
