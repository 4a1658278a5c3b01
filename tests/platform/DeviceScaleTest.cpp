/*
 * Checks how the device scale is chosen from the program setting, the desktop setting and the font
 * resolution. It also checks how drawn cursors are magnified. A fixture at scale 2 then shows that
 * window rectangles, mouse positions and update rectangles stay in framework pixels. Surfaces,
 * clip regions and presented rectangles are in screen pixels, twice as large.
 */
#include "HeadlessWindows.h"

#include "platform/CursorImages.h"
#include "platform/DeviceScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace quill::test {
namespace {

// Whole numbers are clamped to 1-3, so "7" gives 3 and "0" gives 1 without falling through to the
// resolution. The resolution gives 1 below 144, 2 from 144 up to 240, and 3 from 240. An empty or
// non-integer setting counts as unset, and with nothing set the scale is 1.
TEST(DeviceScaleTest, TheProgramSettingWinsThenTheDesktopsThenTheFontResolution) {
    struct Case {
        std::optional<std::string_view> program;
        std::optional<std::string_view> desktop;
        std::optional<double> dpi;
        int scale;
    };
    const Case
        cases[] =
            {
                {{}, {}, {}, 1},       {"2", "3", 240.0, 2},
                {"1", "2", 192.0, 1}, // the program's own setting may turn scaling off
                {{}, "2", 96.0, 2},    {{}, {}, 143.9, 1},
                {{}, {}, 144.0, 2},    {{}, {}, 239.0, 2},
                {{}, {}, 240.0, 3},    {"7", {}, {}, 3}, // whole numbers are brought into range
                {"0", {}, 192.0, 1},   {"", "2", {}, 2}, // set but empty: not set
                {"1.5", {}, 192.0, 2},                   // not a whole number: not set
                {"x", "abc", 96.0, 1},
            };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.program.value_or("-") << " " << c.desktop.value_or("-")
                                        << " " << c.dpi.value_or(0));
        EXPECT_EQ(chooseDeviceScale({c.program, c.desktop, c.dpi}), c.scale);
    }
}

// Each source pixel becomes a 2 × 2 block. The hot spot moves to 2h + 1, so (5, 3) becomes (11,
// 7).
TEST(DeviceScaleTest, DrawnCursorsGrowWithTheirHotSpot) {
    const CursorImage hand = drawnCursorImage(CursorShape::HandPoint);
    const CursorImage large = magnifiedCursorImage(hand, 2);
    ASSERT_EQ(large.width, hand.width * 2);
    ASSERT_EQ(large.height, hand.height * 2);
    EXPECT_EQ(large.hotSpot, (Point{hand.hotSpot.x * 2 + 1, hand.hotSpot.y * 2 + 1}));
    for (int y = 0; y < large.height; ++y)
        for (int x = 0; x < large.width; ++x)
            ASSERT_EQ(large.pixels[size_t(y * large.width + x)],
                      hand.pixels[size_t(y / 2 * hand.width + x / 2)]);
}

// The window system on a screen of scale 2: the framework sees its own
// pixels everywhere; only surfaces and what is presented count screen
// pixels.
class DeviceScaleWindowsTest : public HeadlessWindows {
protected:
    DeviceScaleWindowsTest() : HeadlessWindows(2) {}
};

TEST_F(DeviceScaleWindowsTest, RectanglesAndMousePositionsStayInFrameworkPixels) {
    EXPECT_EQ(system->deviceScale(), 2);
    const WindowHandle top = makeTopLevel({100, 50, 300, 200});
    const WindowHandle child = makeChild(top, {10, 20, 60, 70});
    pump();
    EXPECT_EQ(system->windowRect(top), (Rect{100, 50, 300, 200}));
    // The child spans 10-60 by 20-70 in the top window, so its client area is 50 × 50.
    EXPECT_EQ(system->clientRect(child), (Rect{0, 0, 50, 50}));
    EXPECT_EQ(screen->windowBounds(top), (Rect{100, 50, 300, 200}));
    // The 200 × 150 window has a front surface of 400 × 300 at scale 2.
    EXPECT_EQ(screen->frontSurface(top)->size(), (Size{400, 300}));

    forget();
    screen->click({100 + 10 + 7, 50 + 20 + 9});
    pump();
    const auto presses = receivedBy(child, msg::LeftButtonDown);
    ASSERT_EQ(presses.size(), 1u);
    // The click at screen point (117, 79) lies 100 + 10 and 50 + 20 from the origins, giving
    // client point (7, 9) in the child.
    EXPECT_EQ(unpackPoint(presses[0].lParam), (Point{7, 9}));
    EXPECT_EQ(system->cursorPos(), (Point{117, 79}));
}

TEST_F(DeviceScaleWindowsTest, PaintTargetsAndPresentsCountScreenPixels) {
    const WindowHandle top = makeTopLevel({0, 0, 40, 30});
    const WindowHandle child = makeChild(top, {10, 5, 30, 25});
    setColour(top, 0x112233);
    setColour(child, 0x445566);
    pump();
    screen->clearPresentLog();

    system->invalidateRect(child, Rect{2, 3, 6, 8}, false);
    std::optional<DrawTarget> seen;
    handle(child, msg::Paint, [&](const Received& message) -> std::optional<intptr_t> {
        seen = system->beginPaint(message.window);
        seen->surface->fillRect(seen->clip.bounds(), 0xABCDEF, seen->clip);
        system->endPaint(message.window, *seen);
        return 0;
    });
    pump();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->scale, 2);
    // The child starts at (10, 5) in the top window, which is (20, 10) in surface pixels.
    EXPECT_EQ(seen->origin, (Point{20, 10}));
    EXPECT_EQ(seen->updateRect, (Rect{2, 3, 6, 8})) << "the window's own coordinates";
    // The clip is the origin plus twice the update rectangle: (20 + 4, 10 + 6, 20 + 12, 10 + 16) =
    // (24, 16, 32, 26).
    EXPECT_EQ(seen->clip.bounds(), (Rect{24, 16, 32, 26}));
    ASSERT_EQ(screen->presentLog(top).size(), 1u);
    EXPECT_EQ(screen->presentLog(top)[0], (std::vector<Rect>{{24, 16, 32, 26}}));
    EXPECT_EQ(screen->windowPixel(*system, child, {2, 3}), 0xABCDEFu);
    // Surface pixel (23, 16) is inside the child but outside the clip, so it keeps the child's
    // colour; (19, 16) lies left of the child and keeps the top window's colour.
    EXPECT_EQ(screen->screenPixel(top, {23, 16}), 0x445566u);
    EXPECT_EQ(screen->screenPixel(top, {19, 16}), 0x112233u);

    // Drawing outside painting is shown in screen pixels too.
    screen->clearPresentLog();
    system->markDrawn(child, {0, 0, 1, 1});
    system->presentPending();
    // The one-pixel rectangle {0, 0, 1, 1} at origin (20, 10) is presented as a 2 × 2 block, {20,
    // 10, 22, 12}.
    EXPECT_EQ(screen->presentLog(top).at(0), (std::vector<Rect>{{20, 10, 22, 12}}));
}

TEST_F(DeviceScaleWindowsTest, ResizedWindowsGetBackSurfacesOfTheirScreenSize) {
    const WindowHandle top = makeTopLevel({0, 0, 40, 30});
    setColour(top, 0x00FF00);
    pump();
    screen->userMoveWindow(top, {5, 5, 65, 55});
    pump();
    EXPECT_EQ(system->windowRect(top), (Rect{5, 5, 65, 55}));
    // The window is now 60 × 50, so its surface is 120 × 100, and the far corner (119, 99) is
    // painted too.
    ASSERT_EQ(screen->frontSurface(top)->size(), (Size{120, 100}));
    EXPECT_EQ(screen->screenPixel(top, {119, 99}), 0x00FF00u);
}

} // namespace
} // namespace quill::test
