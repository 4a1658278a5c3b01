#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quill {

// Converts single characters between Unicode and the double-byte code pages
// (932, 936, 949, 950) through the C library's converters. The converters are
// opened on first use and closed with the object, so a caller that converts
// many characters keeps one object for the whole text.
class CodePageConverter {
public:
    CodePageConverter() = default;
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;
    ~CodePageConverter();

    // The code-page bytes of u (1 or 2, written to out), or 0 when the code
    // page has no such character. A character that converts back to a
    // different code point (several code points sharing one byte pair) also
    // gives 0, so that importing text never changes it.
    int Encode(int codePage, char32_t u, uint8_t out[2]);
    // The code point of one character of 1 or 2 code-page bytes, or 0 when
    // the bytes are not exactly one convertible character.
    char32_t Decode(int codePage, const uint8_t* bytes, int length);

private:
    enum class Direction { ToCodePage, FromCodePage };
    int EncodeUncached(int codePage, char32_t u, uint8_t out[2]);
    char32_t DecodeUncached(int codePage, const uint8_t* bytes, int length);
    struct Slot {
        int codePage = 0;
        Direction direction = Direction::ToCodePage;
        void* handle = nullptr; // an iconv descriptor; null when opening failed
    };
    // The converter for one code page and direction, opened on first use.
    void* Open(int codePage, Direction direction);

    // Recent conversions, so that a text repeating its characters asks the
    // converters once per character rather than once per occurrence.
    struct Remembered {
        int codePage = 0; // 0: empty
        char32_t u = 0;
        uint16_t bytes = 0; // code-page bytes, lead byte high
        uint8_t length = 0; // 0: no conversion
    };
    static constexpr size_t kRemembered = 512;
    Remembered* Recall(int codePage, char32_t u);
    Remembered* RecallBytes(int codePage, uint16_t bytes, int length);

    std::array<Slot, 8> slots_{};
    int used_ = 0;
    std::array<Remembered, kRemembered> encoded_{};
    std::array<Remembered, kRemembered> decoded_{};
};

} // namespace quill
