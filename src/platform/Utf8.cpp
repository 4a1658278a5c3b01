/*
 * Converts between UTF-8 bytes and code points. decodeUtf8 classifies each lead byte by its high
 * bits, folds in the continuation bytes that follow, then checks the whole sequence and emits
 * U+FFFD for anything malformed. encodeUtf8 writes the shortest form of one code point.
 */
#include "platform/Utf8.h"

namespace quill {

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string codes;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t code = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
            minimum = 0x10000;
        } else {
            // A stray continuation byte or a lead of 0xF8 or above is one replacement character
            // and consumes only that byte.
            codes.push_back(Replacement);
            ++i;
            continue;
        }
        int taken = 1;
        // Stops at the first byte that is not a continuation, so a truncated sequence consumes
        // only its lead and the continuations it has. Example: E2 82 41 gives U+FFFD, then 41 is
        // read as a new lead and gives 'A'.
        while (taken < length && i + taken < text.size() &&
               isContinuation(static_cast<unsigned char>(text[i + taken]))) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
            ++taken;
        }
        // minimum rejects overlong forms: C0 80 decodes to 0, below 0x80, so it gives U+FFFD.
        // Leads F5 to F7 pass the bit test but always decode above 0x10FFFF and fail here.
        const bool valid = taken == length && code >= minimum && code <= 0x10FFFF &&
                           !(code >= 0xD800 && code <= 0xDFFF);
        codes.push_back(valid ? code : Replacement);
        i += taken;
    }
    return codes;
}

std::string encodeUtf8(char32_t code) {
    // Values UTF-8 cannot carry become U+FFFD before the length is chosen, so the four-byte branch
    // only sees 0x10000 to 0x10FFFF.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = Replacement;
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

} // namespace quill
