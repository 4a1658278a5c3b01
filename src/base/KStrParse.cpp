// Reading integers from text, and the diagnostic rendering of stored bytes.

#include "base/CharReader.h"
#include "base/KCharSet.h"
#include "base/KStrFunctions.h"

#include <string>

namespace {

// The value of a digit character in base 36, or 36 for anything else.
uint32_t DigitValue(KChar ch) {
    // A character from any non-default set is never a digit, so it ends the number.
    if (ch.set != KCharSet::Default)
        return 36;
    if (ch.code >= '0' && ch.code <= '9')
        return ch.code - '0';
    if (ch.code >= 'a' && ch.code <= 'z')
        return ch.code - 'a' + 10;
    if (ch.code >= 'A' && ch.code <= 'Z')
        return ch.code - 'A' + 10;
    return 36;
}

// Writes two uppercase hex digits, high nibble first; for example, 0x3A gives "3A".
void AppendHexByte(std::string& out, uint32_t byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out.push_back(kDigits[(byte >> 4) & 0x0F]);
    out.push_back(kDigits[byte & 0x0F]);
}

// Characters DumpEscaped shows as themselves.
bool ShownAsIs(KChar ch) {
    // Both Japanese sets are shown as stored, whatever their width.
    if (ch.set == KCharSet::JapaneseKanji || ch.set == KCharSet::JapaneseHankaku)
        return true;
    return KCharSet::Width(ch.set) == 1 && KCharSet::Kind(ch.set) == 0 && ch.code >= 0x20 &&
           ch.code < 0x7F;
}

} // namespace

// For example, "  -1F" in base 16 skips the spaces, notes the sign and builds 1*16+15 = 31,
// returning -31. A base outside 2..36 returns 0 before anything is read.
int32_t ParseInt(const KStr& text, int base) {
    if (base < 2 || base > 36)
        return 0;
    quill::CharReader reader(text.Data(), text.Length());
    KChar ch;
    bool more = reader.Next(ch);
    while (more && ch == KChar(' '))
        more = reader.Next(ch);
    bool negative = false;
    if (more && (ch == KChar('+') || ch == KChar('-'))) {
        negative = ch == KChar('-');
        more = reader.Next(ch);
    }
    uint32_t value = 0;
    // The loop stops at the first character whose value is not below the base; for example, '9'
    // ends a number in base 8. The unsigned arithmetic wraps modulo 2^32 on overflow.
    for (; more && DigitValue(ch) < uint32_t(base); more = reader.Next(ch))
        value = value * uint32_t(base) + DigitValue(ch);
    // Negating in unsigned arithmetic keeps the wrap well defined, even for a value of 2^31.
    return int32_t(negative ? 0u - value : value);
}

KStr DumpEscaped(const KStr& text) {
    std::string out;
    const uint8_t* bytes = text.Data();
    const int length = bytes ? text.Length() : 0;
    out.reserve(size_t(length) * 3);
    uint8_t set = KCharSet::Default;
    int position = 0;
    while (position < length) {
        // An escape is decoded only when the whole sequence fits. A cut-off escape falls through
        // and is dumped as bytes of the current set. The byte at +2 (the previous set) is printed
        // before the byte at +1, and the byte at +1 becomes the set for the bytes that follow.
        if (bytes[position] == quill::kEscapeByte && position + quill::kEscapeLength <= length) {
            out.push_back('[');
            AppendHexByte(out, bytes[position + 2]);
            out.push_back(':');
            AppendHexByte(out, bytes[position + 1]);
            out.push_back(']');
            set = bytes[position + 1];
            position += quill::kEscapeLength;
            continue;
        }
        const int width = KCharSet::Width(set);
        // Bytes that make no whole character are shown as they are stored.
        const int take = position + width <= length ? width : length - position;
        const KChar ch(quill::ReadCode(bytes + position, take), set);
        if (take == width && ShownAsIs(ch)) {
            out.append(reinterpret_cast<const char*>(bytes + position), size_t(width));
        } else {
            out.push_back('(');
            for (int i = 0; i < take; ++i)
                AppendHexByte(out, bytes[position + i]);
            out.push_back(')');
        }
        position += take;
    }
    KStr dump;
    dump.AppendText(out);
    return dump;
}
