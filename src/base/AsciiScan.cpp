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

namespace {

// The copy runs on the widest vectors the machine has: a check and a store
// per vector keep it as fast as a plain copy.
using Block32 = uint8_t __attribute__((vector_size(32)));
using Lanes32 = uint64_t __attribute__((vector_size(32)));

template <class V, class L>
[[gnu::always_inline]] inline size_t CopyPrintableBlocks(const uint8_t* bytes, size_t length,
                                                         uint8_t* target) {
    constexpr size_t kWidth = sizeof(V);
    size_t i = 0;
    while (i + 2 * kWidth <= length) {
        V b0, b1;
        std::memcpy(&b0, bytes + i, kWidth);
        std::memcpy(&b1, bytes + i + kWidth, kWidth);
        // Bytes 0x20..0x7F become 0x00..0x5F; everything else lands above.
        const L bad = reinterpret_cast<L>(((b0 - 0x20) >= 0x60) | ((b1 - 0x20) >= 0x60));
        uint64_t any = 0;
        for (size_t lane = 0; lane < kWidth / 8; ++lane)
            any |= bad[lane];
        if (any)
            break;
        std::memcpy(target + i, &b0, kWidth);
        std::memcpy(target + i + kWidth, &b1, kWidth);
        i += 2 * kWidth;
    }
    return i;
}

[[gnu::target("avx2")]] size_t CopyPrintableBlocksAvx2(const uint8_t* bytes, size_t length,
                                                        uint8_t* target) {
    return CopyPrintableBlocks<Block32, Lanes32>(bytes, length, target);
}

size_t CopyPrintableBlocksBase(const uint8_t* bytes, size_t length, uint8_t* target) {
    return CopyPrintableBlocks<Block, Lanes>(bytes, length, target);
}

} // namespace

size_t CopyPrintableAsciiPrefix(const uint8_t* bytes, size_t length, uint8_t* target) {
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    size_t i = hasAvx2 ? CopyPrintableBlocksAvx2(bytes, length, target)
                       : CopyPrintableBlocksBase(bytes, length, target);
    // What is left (the tail, or the pair of blocks where the run ends)
    // byte by byte.
    while (i < length && bytes[i] >= 0x20 && bytes[i] < 0x80) {
        target[i] = bytes[i];
        ++i;
    }
    return i;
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
