/*
 * Walks encoded text character by character. SkipEscapes consumes each escape and takes its second
 * byte as the current set. Next then reads that set's width in bytes, most significant first,
 * through ReadCode.
 */
#include "base/CharReader.h"

#include "base/KCharSet.h"

namespace quill {

uint32_t ReadCode(const uint8_t* bytes, int width) {
    uint32_t code = 0;
    for (int i = 0; i < width; ++i)
        code = code << 8 | bytes[i];
    return code;
}

void WriteCode(uint8_t* bytes, uint32_t code, int width) {
    for (int i = width - 1; i >= 0; --i) {
        bytes[i] = uint8_t(code & 0xFF);
        code >>= 8;
    }
}

bool CharReader::SkipEscapes() {
    while (position_ < length_ && bytes_[position_] == kEscapeByte) {
        if (position_ + kEscapeLength > length_)
            return false;
        set_ = bytes_[position_ + 1];
        position_ += kEscapeLength;
    }
    return position_ < length_;
}

bool CharReader::Next(KChar& ch) {
    if (!SkipEscapes())
        return false;
    const int width = KCharSet::Width(set_);
    // A character cut short at the end stops the walk, and position_ is not advanced.
    if (position_ + width > length_)
        return false;
    ch = KChar(ReadCode(bytes_ + position_, width), set_);
    position_ += width;
    return true;
}

} // namespace quill
