#include "base/AsciiScan.h"

#include <cstring>

namespace quill {

namespace {

constexpr uint64_t kEvery(uint8_t byte) { return 0x0101010101010101ull * byte; }

constexpr uint64_t kHighBits = kEvery(0x80);

// Eight bytes at a time: high bit set in each byte of the result that is zero
// in `word` (the usual carry-free test).
constexpr uint64_t ZeroBytes(uint64_t word) {
    return (word - kEvery(0x01)) & ~word & kHighBits;
}

uint64_t Load(const uint8_t* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

template <class WordTest, class ByteTest>
size_t Prefix(const uint8_t* bytes, size_t length, WordTest wordOk, ByteTest byteOk) {
    size_t i = 0;
    while (i + 8 <= length && wordOk(Load(bytes + i)))
        i += 8;
    while (i < length && byteOk(bytes[i]))
        ++i;
    return i;
}

} // namespace

size_t PrintableAsciiPrefix(const uint8_t* bytes, size_t length) {
    return Prefix(
        bytes, length,
        [](uint64_t word) {
            // No high bit, and no byte below 0x20 (bytes below 0x20 borrow
            // into their high bit when 0x20 is taken from each byte).
            return (word & kHighBits) == 0 && ((word - kEvery(0x20)) & ~word & kHighBits) == 0;
        },
        [](uint8_t byte) { return byte >= 0x20 && byte < 0x80; });
}

size_t PlainAsciiPrefix(const uint8_t* bytes, size_t length) {
    return Prefix(
        bytes, length,
        [](uint64_t word) {
            return (word & kHighBits) == 0 && ZeroBytes(word ^ kEvery(0x1B)) == 0;
        },
        [](uint8_t byte) { return byte < 0x80 && byte != 0x1B; });
}

} // namespace quill
