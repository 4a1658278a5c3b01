/*
 * Decodes and encodes single UTF-8 code points. DecodeUtf8 reads the lead byte to choose a length
 * of 1 to 4 and gathers the six payload bits of each continuation byte. It then turns down
 * overlong forms, surrogates and values past U+10FFFF. On any failure it gives U+FFFD and moves
 * exactly one byte, so a loop over the text always advances. EncodeUtf8 and Utf8Length swap in
 * U+FFFD for the same values, so their lengths agree.
 */
#include "base/Utf8.h"

namespace quill {

namespace {

bool IsSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

} // namespace

char32_t DecodeUtf8(std::string_view text, size_t& position) {
    // position must be below text.size() on entry, because the lead byte is read without a check.
    const auto byteAt = [&](size_t i) { return uint8_t(text[i]); };
    const uint8_t lead = byteAt(position);
    int length = 0;
    char32_t cp = 0;
    // The lowest code point that needs this length; a smaller result is overlong, e.g. C0 80
    // builds 0, which is below 0x80 and is turned down.
    char32_t smallest = 0;
    if (lead < 0x80) {
        ++position;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        smallest = 0x10000;
    } else {
        ++position;
        return kReplacementChar;
    }
    // This is checked before any continuation byte is read, so a sequence cut off by the end of
    // the text never reads past it.
    if (position + size_t(length) > text.size()) {
        ++position;
        return kReplacementChar;
    }
    for (int i = 1; i < length; ++i) {
        const uint8_t next = byteAt(position + size_t(i));
        if (!IsContinuation(next)) {
            // Only the lead byte is used up, so the byte that broke the sequence is read again as
            // a possible lead.
            ++position;
            return kReplacementChar;
        }
        // For E2 82 AC: cp starts at 2, then 2<<6|0x02 = 0x82, then 0x82<<6|0x2C = 0x20AC.
        cp = cp << 6 | (next & 0x3F);
    }
    if (cp < smallest || cp > kMaxCodePoint || IsSurrogate(cp)) {
        ++position;
        return kReplacementChar;
    }
    position += size_t(length);
    return cp;
}

int Utf8Length(char32_t cp) {
    // The same substitution as EncodeUtf8, so this always equals the number of bytes it writes.
    if (IsSurrogate(cp) || cp > kMaxCodePoint)
        cp = kReplacementChar;
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

// out needs room for up to four bytes.
int EncodeUtf8(char32_t cp, uint8_t* out) {
    if (IsSurrogate(cp) || cp > kMaxCodePoint)
        cp = kReplacementChar;
    if (cp < 0x80) {
        out[0] = uint8_t(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = uint8_t(0xC0 | cp >> 6);
        out[1] = uint8_t(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = uint8_t(0xE0 | cp >> 12);
        out[1] = uint8_t(0x80 | ((cp >> 6) & 0x3F));
        out[2] = uint8_t(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = uint8_t(0xF0 | cp >> 18);
    out[1] = uint8_t(0x80 | ((cp >> 12) & 0x3F));
    out[2] = uint8_t(0x80 | ((cp >> 6) & 0x3F));
    out[3] = uint8_t(0x80 | (cp & 0x3F));
    return 4;
}

} // namespace quill
