#include "base/AsciiScan.h"

#include <cstring>

namespace quill {

namespace {

// 16 bytes at a time through the compiler's portable vector types (the
// width every 64-bit target has); the compiler turns the comparisons into the
// machine's SIMD instructions.
constexpr size_t kBlock = 16;
using Block = uint8_t __attribute__((vector_size(kBlock)));
using Lanes = uint64_t __attribute__((vector_size(kBlock)));

Block Load(const uint8_t* bytes) {
    Block block;
    std::memcpy(&block, bytes, kBlock);
    return block;
}

// True when any lane of a comparison result is set.
template <class Mask>
bool Any(Mask mask) {
    const Lanes lanes = reinterpret_cast<Lanes>(mask);
    return (lanes[0] | lanes[1]) != 0;
}

// Four blocks are tested together, then single blocks, then single bytes.
template <class BlockBad, class ByteOk>
size_t Prefix(const uint8_t* bytes, size_t length, BlockBad blockBad, ByteOk byteOk) {
    size_t i = 0;
    while (i + 4 * kBlock <= length &&
           !Any(blockBad(Load(bytes + i)) | blockBad(Load(bytes + i + kBlock)) |
                blockBad(Load(bytes + i + 2 * kBlock)) | blockBad(Load(bytes + i + 3 * kBlock))))
        i += 4 * kBlock;
    while (i + kBlock <= length && !Any(blockBad(Load(bytes + i))))
        i += kBlock;
    while (i < length && byteOk(bytes[i]))
        ++i;
    return i;
}

} // namespace

size_t PrintableAsciiPrefix(const uint8_t* bytes, size_t length) {
    return Prefix(
        bytes, length,
        // Bytes 0x20..0x7F become 0x00..0x5F; everything else lands above.
        [](Block block) { return (block - 0x20) >= 0x60; },
        [](uint8_t byte) { return byte >= 0x20 && byte < 0x80; });
}

size_t PlainAsciiPrefix(const uint8_t* bytes, size_t length) {
    return Prefix(
        bytes, length, [](Block block) { return (block >= 0x80) | (block == 0x1B); },
        [](uint8_t byte) { return byte < 0x80 && byte != 0x1B; });
}

size_t CodePageTextPrefix(const uint8_t* bytes, size_t length, KeepLf keepLf, HighBytes high) {
    const bool lfPlain = keepLf == KeepLf::Yes;
    const bool highPlain = high == HighBytes::Plain;
    return Prefix(
        bytes, length,
        [=](Block block) {
            // 0xFF is never below 0x20: without a kept LF every low byte is bad.
            const uint8_t keptLow = lfPlain ? 0x0A : 0xFF;
            auto bad = (block < 0x20) & (block != keptLow);
            if (!highPlain)
                bad |= block >= 0x80;
            return bad;
        },
        [=](uint8_t byte) {
            return (byte >= 0x20 || (lfPlain && byte == 0x0A)) && (highPlain || byte < 0x80);
        });
}

} // namespace quill
