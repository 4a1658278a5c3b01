/*
 * Checks that values survive the packing helpers and pins a few constants. A point keeps its
 * negative x, and a command splits into low word 21002 and high word 410. A wheel parameter keeps
 * its key flags in the low word and a signed delta of -240. Key data keeps its scan code and
 * flags. The message and key constants must equal the numbers the framework compares against.
 */
#include "platform/MessageIds.h"
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(MessageIdsTest, ArgumentsPackAsTheFrameworkReadsThem) {
    EXPECT_EQ(unpackPoint(packPoint({-5, 300})), (Point{-5, 300}));
    EXPECT_EQ(lowWord(packCommand(21002, 410)), 21002u);
    EXPECT_EQ(highWord(packCommand(21002, 410)), 410u);
    EXPECT_EQ(wheelDelta(packWheel(mouse_keys::Control, -240)), -240);
    EXPECT_EQ(lowWord(packWheel(mouse_keys::Control, -240)), mouse_keys::Control);
    const KeyData data{1, 0x1E, true, true, false};
    const KeyData back = unpackKeyData(packKeyData(data));
    EXPECT_EQ(back.scanCode, 0x1E);
    EXPECT_TRUE(back.altDown);
    EXPECT_TRUE(back.wasDown);
    EXPECT_FALSE(back.released);
    // The values the framework compares against.
    EXPECT_EQ(msg::Command, 0x0111u);
    EXPECT_EQ(msg::MouseWheel, 0x020Au);
    EXPECT_EQ(vk::Return, 0x0D);
    EXPECT_EQ(vk::F1, 0x70);
}

} // namespace
} // namespace quill
