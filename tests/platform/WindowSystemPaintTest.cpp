/*
 * Checks painting in the window system: how invalid rectangles gather, when Paint and
 * EraseBackground are sent, and which rectangles are presented to the screen. Each test starts
 * from a red top-level window with a green child at {100, 20, 180, 80} in its coordinates.
 * Creation is already pumped and forgotten and the present log cleared, so the log and the
 * received messages hold only what the test causes. Results are read back as pixels, in screen
 * coordinates or in a window's own coordinates.
 */
#include "HeadlessWindows.h"

namespace quill::test {
namespace {

constexpr uint32_t Red = 0xFF0000;
constexpr uint32_t Green = 0x00FF00;

class WindowSystemPaintTest : public HeadlessWindows {
protected:
    WindowHandle top;
    WindowHandle child;

    void SetUp() override {
        top = makeTopLevel({0, 0, 200, 100});
        child = makeChild(top, {100, 20, 180, 80});
        setColour(top, Red);
        setColour(child, Green);
        pump();
        forget();
        screen->clearPresentLog();
    }
};

TEST_F(WindowSystemPaintTest, TouchingRectanglesMergeAndDistantOnesStayApart) {
    std::vector<Region> clips;
    // The handler records each paint's clip and validates it through beginPaint and endPaint.
    handle(top, msg::Paint, [&](const Received&) -> std::optional<intptr_t> {
        const DrawTarget target = system->beginPaint(top);
        clips.push_back(target.clip);
        system->endPaint(top, target);
        return 0;
    });
    system->invalidateRect(top, Rect{0, 0, 10, 10}, false);
    system->invalidateRect(top, Rect{10, 0, 20, 10}, false);
    Rect bounds;
    ASSERT_TRUE(system->updateRect(top, bounds));
    // The touching rectangles 0..10 and 10..20 across give bounds {0, 0, 20, 10}.
    EXPECT_EQ(bounds, (Rect{0, 0, 20, 10}));
    system->invalidateRect(top, Rect{50, 50, 60, 60}, false);
    ASSERT_TRUE(system->updateRect(top, bounds));
    // The far square widens the bounds to {0, 0, 60, 60}, though the area between them is not
    // invalid.
    EXPECT_EQ(bounds, (Rect{0, 0, 60, 60}));

    pump();
    ASSERT_EQ(clips.size(), 1u) << "one paint for all the invalid pieces";
    // The 20 by 10 piece gives 200 and the 10 by 10 square 100; the 60 by 60 bounds would have
    // given 3600.
    EXPECT_EQ(clips[0].area(), 200 + 100) << "the clip is the pieces, not their bounds";
    EXPECT_FALSE(system->updateRect(top, bounds)) << "painting validates";
}

TEST_F(WindowSystemPaintTest, ValidatingPartOfTheInvalidAreaKeepsTheRest) {
    system->invalidateRect(top, Rect{0, 0, 40, 10}, true);
    system->validateRect(top, Rect{0, 0, 30, 10});
    Rect bounds;
    ASSERT_TRUE(system->updateRect(top, bounds));
    // Taking 0..30 out of 0..40 leaves 30..40.
    EXPECT_EQ(bounds, (Rect{30, 0, 40, 10}));
    // nullopt validates the whole window.
    system->validateRect(top, std::nullopt);
    EXPECT_FALSE(system->updateRect(top, bounds));
}

TEST_F(WindowSystemPaintTest, OnlyTheChangedRectanglesArePresented) {
    system->invalidateRect(child, Rect{5, 5, 15, 15}, false);
    pump();
    const auto& log = screen->presentLog(top);
    ASSERT_EQ(log.size(), 1u);
    // The child's {5, 5, 15, 15} shifts by its origin (100, 20) to {105, 25, 115, 35}, the
    // top-level coordinates the log is kept in.
    EXPECT_EQ(log[0], (std::vector<Rect>{{105, 25, 115, 35}}));

    // Pixels drawn behind the system's back reach the screen only when the
    // window says it drew them.
    const DrawTarget target = system->drawTarget(child);
    // The surface is drawn in top-level coordinates, so {100, 20, 110, 30} is the child's top-left
    // 10 by 10.
    target.surface->fillRect(Rect{100, 20, 110, 30}, 0x123456, target.clip);
    pump();
    // pump() alone does not present this drawing, and the screen still shows the child's green.
    EXPECT_EQ(screen->screenPixel(top, {100, 20}), Green);
    // markDrawn takes child coordinates, so {0, 0, 10, 10} is presented as {100, 20, 110, 30} once
    // presentPending runs.
    system->markDrawn(child, {0, 0, 10, 10});
    system->presentPending();
    EXPECT_EQ(screen->screenPixel(top, {100, 20}), 0x123456u);
    EXPECT_EQ(screen->presentLog(top).back(), (std::vector<Rect>{{100, 20, 110, 30}}));
}

TEST_F(WindowSystemPaintTest, EraseComesBeforePaintOnlyWhenAsked) {
    system->invalidateRect(child, std::nullopt, false);
    pump();
    // Without the erase flag the child sees Paint alone.
    EXPECT_EQ(idsOf(child), (std::vector<msg::Id>{msg::Paint}));
    forget();
    system->invalidateRect(child, std::nullopt, true);
    pump();
    EXPECT_EQ(idsOf(child), (std::vector<msg::Id>{msg::Paint, msg::EraseBackground}))
        << "the erase is sent from within beginPaint";

    // The default erase fills with the class background.
    handle(child, msg::Paint, [&](const Received&) -> std::optional<intptr_t> {
        system->endPaint(child, system->beginPaint(child));
        return 0;
    });
    system->invalidateRect(child, std::nullopt, true);
    pump();
    // The handler draws nothing itself, so the pixel at (1, 1) shows only what the erase left.
    EXPECT_EQ(screen->windowPixel(*system, child, {1, 1}),
              pixelFromColour(sys_colour::value(sys_colour::ButtonFace)));

    // An erase message made up by someone else is not trusted with a pointer.
    EXPECT_EQ(system->sendMessage(child, msg::EraseBackground, 12345), 0);
}

TEST_F(WindowSystemPaintTest, UpdateWindowPaintsAndPresentsAtOnce) {
    setColour(child, 0x0000FF);
    system->invalidateRect(child, std::nullopt, false);
    // updateWindow paints and presents without pump(), so the new colour is on screen at once.
    EXPECT_TRUE(system->updateWindow(child));
    EXPECT_EQ(receivedBy(child, msg::Paint).size(), 1u);
    EXPECT_EQ(screen->windowPixel(*system, child, {0, 0}), 0x0000FFu);
    pump();
    EXPECT_EQ(receivedBy(child, msg::Paint).size(), 1u) << "nothing left to paint";
}

TEST_F(WindowSystemPaintTest, AWindowThatIgnoresPaintIsNotAskedForEver) {
    handle(child, msg::Paint, [](const Received&) { return 0; });
    system->invalidateRect(child, std::nullopt, true);
    pump();
    // The handler never calls beginPaint, yet pump() ends after one Paint, so the untouched
    // invalid area does not bring another.
    EXPECT_EQ(receivedBy(child, msg::Paint).size(), 1u);
}

TEST_F(WindowSystemPaintTest, AResizedTopLevelIsRepaintedWhole) {
    screen->userMoveWindow(top, {0, 0, 300, 150});
    pump();
    // Size's lParam packs the new width and height, here 300 by 150.
    EXPECT_EQ(unpackPoint(receivedBy(top, msg::Size).back().lParam), (Point{300, 150}));
    // (290, 140) lies in the newly exposed area and (150, 50) inside the child, and each shows its
    // own window's colour.
    EXPECT_EQ(screen->screenPixel(top, {290, 140}), Red);
    EXPECT_EQ(screen->screenPixel(top, {150, 50}), Green);
}

TEST_F(WindowSystemPaintTest, HiddenWindowsAreNotPainted) {
    system->showWindow(child, ShowCommand::Hide);
    forget();
    system->invalidateRect(child, std::nullopt, true);
    pump();
    // A hidden child gets no Paint, and its area shows the parent's red.
    EXPECT_TRUE(receivedBy(child, msg::Paint).empty());
    EXPECT_EQ(screen->screenPixel(top, {150, 50}), Red);
}

} // namespace
} // namespace quill::test
