// Mouse input through the levels: decoding relative to the insets, the
// frame border, capture, double clicks, the wheel and clicks on children.
#include "FrameworkFixture.h"
#include "ProbeWindow.h"

#include "platform/VirtualKeys.h"

namespace quill::test {
namespace {

using Lines = std::vector<std::string>;

class KWinMouse : public FrameworkTest {
protected:
    KWinMouse() : top(WindowKind::Main) {
        // The client area of top starts at screen point (100,100), and the framed child sits at
        // (20,20) inside it.
        EXPECT_TRUE(top.Create(nullptr, 0, {100, 100, 399, 299}));
        top.Show(ShowCommand::ShowNormal);
        // The sunken band gives a border 3 pixels wide on each side, so handler coordinates are
        // window coordinates minus 3.
        framed.SetFrameStyle(frame_style::SunkenBand);
        EXPECT_TRUE(framed.Create(&top, 1, {20, 20, 119, 99}));
        pump();
        // The logs are cleared after creation and the first paint, so the tests see only mouse
        // events.
        framed.forget();
        top.forget();
    }

    ProbeWindow top;
    ProbeWindow framed;
};

TEST_F(KWinMouse, AClickInTheFrameBorderReachesNoMouseHandler) {
    ASSERT_EQ(framed.InsetLeft(), 3);
    // The child is 100 by 80, so x 97..99 and y 77..79 lie in the right and bottom border, like x
    // 0..2 and y 0..2 on the left and top.
    for (const Point border : {Point{0, 0}, Point{2, 40}, Point{50, 79}, Point{97, 10}})
        clickAt(framed, border);
    // If the check fails, the first logged line is printed.
    EXPECT_TRUE(framed.linesOf("On").empty()) << framed.log().front();

    // The first pixel inside the border is (0, 0) to the handlers.
    clickAt(framed, {3, 3});
    // The window point (3,3) is the first pixel inside the border and reaches the handlers as
    // (0,0).
    EXPECT_EQ(framed.linesOf("OnButton"), (Lines{"OnButtonDown 0,0 b=09", "OnButtonUp 0,0 b=08"}));
}

TEST_F(KWinMouse, TheWindowHoldingTheCaptureHearsMovesOnItsFrameAndBeyond) {
    screen->moveMouse(onScreen(framed, {10, 10}));
    screen->pressButton();
    pump();
    ASSERT_TRUE(framed.SetCapture());
    // Once the capture is held, moves over the frame border and even outside the window still
    // reach this window.
    screen->moveMouse(onScreen(framed, {1, 1}));
    pump();
    screen->moveMouse(onScreen(framed, {-20, 5}));
    pump();
    screen->releaseButton();
    pump();
    // The point (-20,5) in window coordinates reaches the handlers as (-23,2) after the 3-pixel
    // inset is taken off, with the button still held.
    EXPECT_EQ(framed.linesOf("OnMouseMove").back(), "OnMouseMove -23,2 b=01");
    EXPECT_EQ(framed.linesOf("OnButtonUp"), (Lines{"OnButtonUp -23,2 b=08"}));
    EXPECT_TRUE(framed.ReleaseCapture());
    EXPECT_FALSE(framed.HasCapture());
}

TEST_F(KWinMouse, DoubleClicksReachOnlyWindowsThatAcceptThem) {
    clickAt(framed, {10, 10});
    // The second click of a pair comes as one OnDoubleClick in place of a second button down;
    // (10,10) in the window is (7,7) to the handlers.
    clickAt(framed, {10, 10});
    EXPECT_EQ(framed.linesOf("OnDoubleClick"), (Lines{"OnDoubleClick 7,7 b=09"}));
    EXPECT_EQ(framed.linesOf("OnButtonDown").size(), 1u);

    // Without acceptance the second press makes no call at all.
    screen->advanceTime(1000);
    framed.SetMouseFlag(mouse_flag::AcceptsDoubleClicks, false);
    framed.forget();
    clickAt(framed, {10, 10});
    clickAt(framed, {10, 10});
    EXPECT_TRUE(framed.linesOf("OnDoubleClick").empty());
    EXPECT_EQ(framed.linesOf("OnButtonDown").size(), 1u);
    // The second press makes no call, but both releases still arrive, giving one down and two ups.
    EXPECT_EQ(framed.linesOf("OnButtonUp").size(), 2u);
}

TEST_F(KWinMouse, AWindowClassWithoutDoubleClicksGetsTwoPresses) {
    struct SingleClicks : ProbeWindow {
        const char* WindowClassName() const override { return "SingleClicks"; }
        // When the class record turns double clicks off, the second press arrives as an ordinary
        // down.
        void AdjustClassRecord(WindowClass& record) override { record.doubleClicks = false; }
    } window;
    ASSERT_TRUE(window.Create(&top, 2, {150, 20, 199, 69}));
    clickAt(window, {5, 5});
    clickAt(window, {5, 5});
    EXPECT_EQ(window.linesOf("OnButtonDown").size(), 2u);
    EXPECT_TRUE(window.linesOf("OnDoubleClick").empty());
}

TEST_F(KWinMouse, TheWheelCarriesItsTurnAndThePointerPosition) {
    screen->moveMouse(onScreen(framed, {13, 23}));
    screen->turnWheel(-2);
    pump();
    // The point (13,23) arrives as (10,20), and two steps down give -240, which is 120 per step.
    EXPECT_EQ(framed.linesOf("OnWheel"), (Lines{"OnWheel 10,20 b=00 w=-240"}));
}

TEST_F(KWinMouse, ButtonsAndModifiersAreDecoded) {
    screen->keyDown(vk::Shift);
    screen->moveMouse(onScreen(framed, {10, 10}));
    screen->pressButton(MouseButton::Left);
    screen->pressButton(MouseButton::Right);
    screen->releaseButton(MouseButton::Right);
    screen->releaseButton(MouseButton::Left);
    screen->keyUp(vk::Shift);
    pump();
    // Down right while left is held: buttons 0x03 and "about right" 0x10.
    const Lines downs = framed.linesOf("OnButtonDown");
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[1], "OnButtonDown 7,7 b=13");
    EXPECT_EQ(framed.LastMouseEvent().modifiers, KMouseEvent::kShift);
}

TEST_F(KWinMouse, AParentHearsOfClicksOnItsChildren) {
    clickAt(framed, {10, 10});
    // The parent gets the click position in its own coordinates: the child's origin (20,20) plus
    // (10,10) gives 30,30.
    EXPECT_EQ(top.linesOf("OnChildClicked"), (Lines{"OnChildClicked 513 30,30"}));
}

TEST_F(KWinMouse, AClickGivesTheFocusToAWindowThatTakesIt) {
    clickAt(framed, {10, 10});
    EXPECT_TRUE(framed.HasFocus());

    ProbeWindow passive;
    // A window that does not activate on a click leaves the focus where it was, though its handler
    // still gets the button down.
    passive.SetActivateOnClick(false);
    ASSERT_TRUE(passive.Create(&top, 2, {150, 20, 199, 69}));
    clickAt(passive, {5, 5});
    EXPECT_TRUE(framed.HasFocus());
    EXPECT_FALSE(passive.HasFocus());
    EXPECT_EQ(passive.linesOf("OnButtonDown").size(), 1u);
}

TEST_F(KWinMouse, WindowsBelowTheMouseLevelGetTheRawMessages) {
    // A window at KWin1 sits below the mouse level, so it gets raw button messages in window
    // coordinates with no inset taken off.
    struct Raw : KWin1 {
        Lines lines;
        void OnRawLeftDown(Point p, uint32_t keys) override {
            lines.push_back(std::to_string(p.x) + "," + std::to_string(p.y) + " " +
                            std::to_string(keys));
        }
    } raw;
    raw.SetKind(WindowKind::Child);
    // The option is set so that the window is visible to be clicked, since nothing here shows it.
    raw.SetOption(win_option::CreatedVisible, true);
    ASSERT_TRUE(raw.Create(&top, 3, {150, 20, 199, 69}));
    clickAt(raw, {4, 6});
    EXPECT_EQ(raw.lines, (Lines{"4,6 1"}));
}

} // namespace
} // namespace quill::test
