/*
 * Checks decodeUtf8 and encodeUtf8. Well-formed text of one to four bytes per character decodes
 * exactly. Truncated, overlong, surrogate and invalid sequences each become one U+FFFD without
 * swallowing the character after them. Sample code points up to 0x10FFFF survive a round trip, and
 * encoding a surrogate gives the same bytes as U+FFFD.
 */
#include "platform/Utf8.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(Utf8Test, DecodesWellFormedTextAndReplacesEveryBadSequence) {
    EXPECT_EQ(decodeUtf8("aé日😀"), (std::u32string{U'a', 0xE9, 0x65E5, 0x1F600}));
    EXPECT_EQ(decodeUtf8("\xC3"), (std::u32string{0xFFFD})) << "truncated";
    EXPECT_EQ(decodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD})) << "overlong";
    EXPECT_EQ(decodeUtf8("\xED\xA0\x80"), (std::u32string{0xFFFD})) << "surrogate";
    EXPECT_EQ(decodeUtf8("\xFF"
                         "a"),
              (std::u32string{0xFFFD, U'a'}));
    EXPECT_EQ(decodeUtf8("\xE6\x97"
                         "a"),
              (std::u32string{0xFFFD, U'a'}))
        << "a broken sequence does not swallow the next character";
    for (char32_t code : {char32_t(0x41), char32_t(0x7FF), char32_t(0xFFFD), char32_t(0x10FFFF)})
        EXPECT_EQ(decodeUtf8(encodeUtf8(code)), std::u32string(1, code));
    EXPECT_EQ(encodeUtf8(0xD800), encodeUtf8(0xFFFD));
}

} // namespace
} // namespace quill
