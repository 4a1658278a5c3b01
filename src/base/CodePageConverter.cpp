/*
 * Converts single characters between Unicode and code pages through iconv, passing each code point
 * as four little-endian UTF-32 bytes. Encode and Decode first look in a direct-mapped memo of 512
 * entries each. On a miss, the uncached path takes a descriptor from the eight slots through Open
 * and runs Convert. Encoding checks its result by decoding it back, so one Encode call can fill
 * both memos.
 */
#include "base/CodePageConverter.h"

#include <cerrno>
#include <cstdio>
#include <iconv.h>

namespace quill {

namespace {

// The value iconv_open returns on failure, (iconv_t)-1.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
// Code points cross the converter as UTF-32 in the machine's byte order,
// spelled out so that no byte-order mark is written.
constexpr const char* kUnicodeName = "UTF-32LE";

void ToLittleEndian(char32_t u, char* out) {
    for (int i = 0; i < 4; ++i)
        out[i] = char((u >> (8 * i)) & 0xFF);
}

char32_t FromLittleEndian(const char* in) {
    char32_t u = 0;
    for (int i = 3; i >= 0; --i)
        u = u << 8 | uint8_t(in[i]);
    return u;
}

// Converts one whole input; the output size, or -1 when any byte failed to
// convert (EILSEQ: the code page has no such character) or was left over.
int Convert(void* handle, const char* in, size_t inLength, char* out, size_t outSize) {
    auto cd = static_cast<iconv_t>(handle);
    iconv(cd, nullptr, nullptr, nullptr, nullptr); // a clean state for every character
    char* input = const_cast<char*>(in);
    char* output = out;
    size_t inLeft = inLength;
    size_t outLeft = outSize;
    // A failed call and unconsumed input, such as a lead byte with no trail byte, both give -1.
    if (iconv(cd, &input, &inLeft, &output, &outLeft) == size_t(-1) || inLeft != 0)
        return -1;
    // The flush call writes any pending shift sequence, so its bytes count in the size.
    if (iconv(cd, nullptr, nullptr, &output, &outLeft) == size_t(-1))
        return -1;
    return int(outSize - outLeft);
}

} // namespace

CodePageConverter::~CodePageConverter() {
    // Only the first used_ slots were filled, and slots whose open failed hold null and are
    // skipped.
    for (int i = 0; i < used_; ++i)
        if (slots_[size_t(i)].handle)
            iconv_close(static_cast<iconv_t>(slots_[size_t(i)].handle));
}

void* CodePageConverter::Open(int codePage, Direction direction) {
    for (int i = 0; i < used_; ++i) {
        const Slot& slot = slots_[size_t(i)];
        if (slot.codePage == codePage && slot.direction == direction)
            return slot.handle;
    }
    char name[16];
    std::snprintf(name, sizeof name, "CP%d", codePage);
    iconv_t cd = direction == Direction::ToCodePage ? iconv_open(name, kUnicodeName)
                                                    : iconv_open(kUnicodeName, name);
    void* handle = cd == kNoConverter ? nullptr : cd;
    // A failed open is stored too, as null, so that pair of code page and direction is not tried
    // again.
    if (used_ < int(slots_.size()))
        slots_[size_t(used_++)] = {codePage, direction, handle};
    else if (handle) {
        // More code pages than any caller uses: convert without keeping it.
        iconv_close(cd);
        handle = nullptr;
    }
    return handle;
}

CodePageConverter::Remembered* CodePageConverter::Recall(int codePage, char32_t u) {
    // Each key has one entry, and a colliding key overwrites it. E.g. code page 932 and u = 0x41
    // give (65*31 + 932) % 512 = 2947 % 512 = 387.
    return &encoded_[(u * 31 + uint32_t(codePage)) % kRemembered];
}

CodePageConverter::Remembered* CodePageConverter::RecallBytes(int codePage, uint16_t bytes,
                                                              int length) {
    // The length is part of both the hash and the check, so the single byte 0x41 and the pair 0x00
    // 0x41 are different keys.
    return &decoded_[(uint32_t(bytes) * 31 + uint32_t(codePage) + uint32_t(length)) % kRemembered];
}

int CodePageConverter::Encode(int codePage, char32_t u, uint8_t out[2]) {
    Remembered* memo = Recall(codePage, u);
    // An entry whose length is 0 still counts as a hit, so failed conversions are remembered as
    // well.
    if (memo->codePage != codePage || memo->u != u) {
        uint8_t bytes[2] = {0, 0};
        const int length = EncodeUncached(codePage, u, bytes);
        *memo = {codePage, u, uint16_t(bytes[0] << 8 | bytes[1]), uint8_t(length)};
    }
    out[0] = uint8_t(memo->bytes >> 8);
    out[1] = uint8_t(memo->bytes);
    return memo->length;
}

int CodePageConverter::EncodeUncached(int codePage, char32_t u, uint8_t out[2]) {
    void* handle = Open(codePage, Direction::ToCodePage);
    if (!handle)
        return 0;
    char in[4];
    ToLittleEndian(u, in);
    char bytes[8];
    const int length = Convert(handle, in, sizeof in, bytes, sizeof bytes);
    // Anything but one or two bytes, including the failure value -1, means no encoding.
    if (length < 1 || length > 2)
        return 0;
    const auto* encoded = reinterpret_cast<const uint8_t*>(bytes);
    // Bytes that decode to another code point give 0, and this call also fills the decode memo.
    if (Decode(codePage, encoded, length) != u)
        return 0;
    out[0] = encoded[0];
    if (length == 2)
        out[1] = encoded[1];
    return length;
}

char32_t CodePageConverter::Decode(int codePage, const uint8_t* bytes, int length) {
    if (length < 1 || length > 2)
        return 0;
    // The lead byte goes in the high half, and a single byte sits in the low half.
    const uint16_t key = uint16_t(length == 2 ? bytes[0] << 8 | bytes[1] : bytes[0]);
    Remembered* memo = RecallBytes(codePage, key, length);
    if (memo->codePage != codePage || memo->bytes != key || memo->length != length)
        *memo = {codePage, DecodeUncached(codePage, bytes, length), key, uint8_t(length)};
    return memo->u;
}

char32_t CodePageConverter::DecodeUncached(int codePage, const uint8_t* bytes, int length) {
    void* handle = Open(codePage, Direction::FromCodePage);
    if (!handle)
        return 0;
    char out[8];
    const int produced = Convert(handle, reinterpret_cast<const char*>(bytes), size_t(length), out,
                                 sizeof out);
    // Exactly one UTF-32 unit must come out; no output or two characters give 0.
    if (produced != 4)
        return 0;
    return FromLittleEndian(out);
}

} // namespace quill
