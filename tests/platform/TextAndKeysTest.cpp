// Small pure helpers of the window system: UTF-8 decoding of typed and
// dropped text, the key character table, the keyboard language, parameter
// packing and the drawn cursors.
#include "platform/CursorImages.h"
#include "platform/KeyboardLayout.h"
#include "platform/MessageIds.h"
#include "platform/Utf8.h"
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quill {
namespace {

// The mixed string has one character each of one, two, three and four UTF-8 bytes. Each bad
// sequence gives a single U+FFFD, and the last two cases show that the following 'a' still
// decodes.
TEST(Utf8Test, DecodesWellFormedTextAndReplacesEveryBadSequence) {
    EXPECT_EQ(decodeUtf8("aé日😀"), (std::u32string{U'a', 0xE9, 0x65E5, 0x1F600}));
    EXPECT_EQ(decodeUtf8("\xC3"), (std::u32string{0xFFFD})) << "truncated";
    EXPECT_EQ(decodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD})) << "overlong";
    EXPECT_EQ(decodeUtf8("\xED\xA0\x80"), (std::u32string{0xFFFD})) << "surrogate";
    EXPECT_EQ(decodeUtf8("\xFF" "a"), (std::u32string{0xFFFD, U'a'}));
    EXPECT_EQ(decodeUtf8("\xE6\x97" "a"), (std::u32string{0xFFFD, U'a'}))
        << "a broken sequence does not swallow the next character";
    for (char32_t code : {char32_t(0x41), char32_t(0x7FF), char32_t(0xFFFD), char32_t(0x10FFFF)})
        EXPECT_EQ(decodeUtf8(encodeUtf8(code)), std::u32string(1, code));
    // A lone surrogate cannot be encoded and comes out as the bytes of U+FFFD.
    EXPECT_EQ(encodeUtf8(0xD800), encodeUtf8(0xFFFD));
}

TEST(VirtualKeysTest, PadDigitsFoldToDigitsAndKeysGiveTheirCharacters) {
    // Numpad0 + n folds to Digit0 + n for every n from 0 to 9, so the pad keys keep their order.
    for (int n = 0; n <= 9; ++n)
        EXPECT_EQ(vk::foldNumericPad(vk::Numpad0 + n), vk::Digit0 + n);
    // Execute folds to Return, while a key off the pad, such as F1, comes back unchanged.
    EXPECT_EQ(vk::foldNumericPad(vk::Execute), vk::Return);
    EXPECT_EQ(vk::foldNumericPad(vk::F1), vk::F1);
    EXPECT_EQ(vk::characterOf('A'), 'A');
    EXPECT_EQ(vk::characterOf('7'), '7');
    EXPECT_EQ(vk::characterOf(vk::Return), '\r');
    EXPECT_EQ(vk::characterOf(vk::Numpad0 + 3), '3');
    EXPECT_EQ(vk::characterOf(vk::Slash), '/');
    // Function keys and Shift type no character, which characterOf reports as 0.
    EXPECT_EQ(vk::characterOf(vk::function(5)), 0);
    EXPECT_EQ(vk::characterOf(vk::Shift), 0);
}

// The three Chinese locales differ only by territory and charset, yet each gets its own value. A
// locale outside the table, "C" and the empty string share 0x0409.
TEST(KeyboardLayoutTest, TheLocaleNamesTheKeyboardLanguage) {
    struct Case {
        const char* locale;
        int language;
    };
    for (const Case& c : {Case{"ja_JP.UTF-8", 0x0411}, Case{"ko_KR.UTF-8", 0x0412},
                          Case{"zh_CN.UTF-8", 0x0804}, Case{"zh_TW.Big5", 0x0404},
                          Case{"zh_HK.UTF-8", 0x0C04}, Case{"de_DE.UTF-8", 0x0409},
                          Case{"C", 0x0409}, Case{"", 0x0409}})
        EXPECT_EQ(keyboardLanguageOfLocale(c.locale), c.language) << c.locale;
}

// Packing must round-trip: a negative x survives packPoint, and packWheel keeps the key flags
// readable as the low word next to a signed delta.
TEST(MessageIdsTest, ArgumentsPackAsTheFrameworkReadsThem) {
    EXPECT_EQ(unpackPoint(packPoint({-5, 300})), (Point{-5, 300}));
    EXPECT_EQ(lowWord(packCommand(21002, 410)), 21002u);
    EXPECT_EQ(highWord(packCommand(21002, 410)), 410u);
    EXPECT_EQ(wheelDelta(packWheel(mouse_keys::Control, -240)), -240);
    EXPECT_EQ(lowWord(packWheel(mouse_keys::Control, -240)), mouse_keys::Control);
    // The initializer follows the field order of KeyData. Only scanCode and the three flags are
    // read back.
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

// Each hand image must hold exactly width*height pixels, keep its hot spot inside its half-open
// bounds, and have more than 20 pixels of each of the two values counted. Arrow is not drawn, so
// it has no pixels.
TEST(CursorImagesTest, TheHandsAreDrawnAndTheSystemShapesAreNot) {
    for (CursorShape shape : {CursorShape::HandOpen, CursorShape::HandGrasp, CursorShape::HandPoint}) {
        const CursorImage image = drawnCursorImage(shape);
        // ASSERT stops this shape early, so a short pixel list is never counted.
        ASSERT_EQ(image.pixels.size(), static_cast<size_t>(image.width * image.height));
        EXPECT_TRUE(Rect({0, 0, image.width, image.height}).contains(image.hotSpot));
        EXPECT_GT(std::count(image.pixels.begin(), image.pixels.end(), 0xFF000000u), 20);
        EXPECT_GT(std::count(image.pixels.begin(), image.pixels.end(), 0xFFFFFFFFu), 20);
    }
    EXPECT_TRUE(drawnCursorImage(CursorShape::Arrow).pixels.empty());
}

} // namespace
} // namespace quill
