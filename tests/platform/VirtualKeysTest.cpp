/*
 * Checks that foldNumericPad maps the ten pad digits onto the digit row and Execute onto Return
 * while other keys pass through, and that characterOf gives each key's character, with 0 for keys
 * that type nothing.
 */
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(VirtualKeysTest, PadDigitsFoldToDigitsAndKeysGiveTheirCharacters) {
    for (int n = 0; n <= 9; ++n)
        EXPECT_EQ(vk::foldNumericPad(vk::Numpad0 + n), vk::Digit0 + n);
    EXPECT_EQ(vk::foldNumericPad(vk::Execute), vk::Return);
    EXPECT_EQ(vk::foldNumericPad(vk::F1), vk::F1);
    EXPECT_EQ(vk::characterOf('A'), 'A');
    EXPECT_EQ(vk::characterOf('7'), '7');
    EXPECT_EQ(vk::characterOf(vk::Return), '\r');
    EXPECT_EQ(vk::characterOf(vk::Numpad0 + 3), '3');
    EXPECT_EQ(vk::characterOf(vk::Slash), '/');
    EXPECT_EQ(vk::characterOf(vk::function(5)), 0);
    EXPECT_EQ(vk::characterOf(vk::Shift), 0);
}

} // namespace
} // namespace quill
