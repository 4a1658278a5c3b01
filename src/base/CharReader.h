#pragma once

#include "base/KChar.h"

#include <cstdint>

namespace quill {

constexpr uint8_t kEscapeByte = 0x1B;
constexpr int kEscapeLength = 3;

// Reads the characters of encoded text forwards, passing over escape
// sequences. Malformed text (a cut escape or a character cut short at the end)
// ends the walk; nothing is read outside [bytes, bytes + length).
class CharReader {
public:
    CharReader(const uint8_t* bytes, int length, uint8_t startSet = KChar::kDefaultSet)
        : bytes_(bytes), length_(bytes ? length : 0), set_(startSet) {}

    // The next character, or false at the end.
    bool Next(KChar& ch);
    // Byte offset of the next unread byte.
    [[nodiscard]] int Position() const { return position_; }
    // The set in effect at Position().
    [[nodiscard]] uint8_t Set() const { return set_; }
    // Passes over escapes at Position(); false when the text ends there.
    bool SkipEscapes();
    // Passes over n bytes of characters the caller has read itself.
    void Skip(int n) { position_ = position_ + n < length_ ? position_ + n : length_; }

private:
    const uint8_t* bytes_;
    int length_;
    int position_ = 0;
    uint8_t set_;
};

// The code of a character of `width` bytes, most significant byte first.
uint32_t ReadCode(const uint8_t* bytes, int width);
// Writes the low `width` bytes of code, most significant first.
void WriteCode(uint8_t* bytes, uint32_t code, int width);

} // namespace quill
