#pragma once

#include "base/KStr.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

// Shows a KStr in test failures as its stored bytes, escapes and all.
inline void PrintTo(const KStr& text, std::ostream* out) {
    *out << '"';
    for (unsigned char byte : text.Bytes()) {
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            *out << char(byte);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            *out << hex;
        }
    }
    *out << "\" (" << text.Count() << " characters)";
}

inline void PrintTo(const KChar& ch, std::ostream* out) {
    char text[32];
    std::snprintf(text, sizeof text, "{0x%X, set 0x%02X}", unsigned(ch.code), unsigned(ch.set));
    *out << text;
}

namespace quill::test {

// The stored bytes of a string, for comparing layouts.
inline std::vector<uint8_t> BytesOf(const KStr& text) {
    const std::string_view bytes = text.Bytes();
    return {bytes.begin(), bytes.end()};
}

} // namespace quill::test
