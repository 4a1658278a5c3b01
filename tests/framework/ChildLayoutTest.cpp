// Child layout: the anchor and docking geometry on its own, then windows
// that lay themselves out when their parent is sized.
#include "FrameworkFixture.h"
#include "ProbeWindow.h"

#include "framework/ChildLayout.h"

namespace quill::test {
namespace {

// ---------------------------------------------------------------- geometry

struct AnchorCase {
    const char* what;
    uint8_t anchors;
    KRect expected;
};

// A child asked for (10, 20)-(59, 49) in a 200 x 100 parent; the parent
// became 260 x 140 (60 wider, 40 taller).
TEST(AnchoredRect, EdgesFollowTheSidesTheyAreTiedTo) {
    const KRect requested{10, 20, 59, 49};
    const Size reference{200, 100};
    const KRect area{0, 0, 259, 139};
    // A worked case: right follows gives 59 + 60 = 119 and bottom follows gives 49 + 40 = 89, and
    // a fixed width of 50 then puts left at 119 - 49 = 70. The raw bits in the third case are
    // expected to shift every edge by 60 across and 40 down.
    const AnchorCase cases[] = {
        {"no anchors: stays", 0, {10, 20, 59, 49}},
        {"right and bottom follow: grows",
         anchor::RightFollowsRight | anchor::BottomFollowsBottom,
         {10, 20, 119, 89}},
        {"all four follow: moves", 0x02 | 0x04 | 0x08 | 0x10, {70, 60, 119, 89}},
        {"right follows with fixed width: moves right",
         anchor::RightFollowsRight | anchor::FixedWidth,
         {70, 20, 119, 49}},
        {"bottom follows with fixed height: moves down",
         anchor::BottomFollowsBottom | anchor::FixedHeight,
         {10, 60, 59, 89}},
        {"left follows, fixed width: moves right",
         anchor::LeftFollowsRight | anchor::FixedWidth,
         {70, 20, 119, 49}},
    };
    for (const AnchorCase& c : cases)
        EXPECT_EQ(AnchoredRect(requested, reference, area, c.anchors), c.expected) << c.what;
}

TEST(AnchoredRect, AShrinkingParentNeverGivesANegativeExtent) {
    // The right edge follows a parent that became 100 pixels narrower than
    // the child's left edge allows.
    const KRect placed =
        AnchoredRect({150, 0, 189, 9}, {200, 100}, {0, 0, 49, 99}, anchor::RightFollowsRight);
    // The left edge stays where it was and the width is held at 0; the right edge is not carried
    // past the left.
    EXPECT_EQ(placed.left, 150);
    EXPECT_EQ(placed.Width(), 0);
}

// DockRect returns the strip and shrinks area in place, so each call works on what the calls
// before it left: after the top takes rows 0..9, the left starts at row 10, the bottom starts at
// column 20 and the right stops at row 74.
TEST(DockRect, EachSideTakesItsStripAndLeavesTheRest) {
    KRect area{0, 0, 99, 79};
    EXPECT_EQ(DockRect(area, 10, KDock::Top), (KRect{0, 0, 99, 9}));
    EXPECT_EQ(DockRect(area, 20, KDock::Left), (KRect{0, 10, 19, 79}));
    EXPECT_EQ(DockRect(area, 5, KDock::Bottom), (KRect{20, 75, 99, 79}));
    EXPECT_EQ(DockRect(area, 15, KDock::Right), (KRect{85, 10, 99, 74}));
    EXPECT_EQ(area, (KRect{20, 10, 84, 74}));
    // More than there is takes what is there.
    EXPECT_EQ(DockRect(area, 500, KDock::Top), (KRect{20, 10, 84, 74}));
    EXPECT_TRUE(area.IsEmpty());
}

// ---------------------------------------------------------------- windows

class ChildLayoutWindows : public FrameworkTest {
protected:
    // The top window's client area is 300 x 200, so its inclusive coordinates run from 0..299
    // across and 0..199 down.
    ChildLayoutWindows() : top(WindowKind::Main) {
        top.SetOption(win_option::KeepsChildList, true);
        EXPECT_TRUE(top.Create(nullptr, 0, {100, 100, 399, 299}));
    }

    // The parent's client area becomes width x height.
    void sizeParent(int width, int height) {
        // Moves the window as a user would, then pumps the resulting messages so that layout has
        // run before the caller reads any place.
        screen->userMoveWindow(top.Handle(), Rect::fromOriginSize({100, 100}, {width, height}));
        pump();
    }

    // A child window's rectangle in its parent.
    [[nodiscard]] KRect placeOf(const KWin0& child) const {
        // Reads the rectangle from the window system rather than from the framework, so the test
        // sees where the child really went.
        return KRect::FromRect(system->rectInParent(child.Handle()));
    }

    ProbeWindow top;
};

TEST_F(ChildLayoutWindows, RightAndBottomAnchorsKeepTheirDistancesOnAResize) {
    ProbeWindow child;
    child.SetAnchors(anchor::RightFollowsRight | anchor::BottomFollowsBottom);
    ASSERT_TRUE(child.Create(&top, 1, {10, 10, 279, 189}));
    // 20 pixels from the right edge (299) and 10 from the bottom (199).
    EXPECT_EQ(placeOf(child), (KRect{10, 10, 279, 189}));

    // At 400 x 250 the right edge is 399 - 20 = 379 and the bottom is 249 - 10 = 239.
    sizeParent(400, 250);
    EXPECT_EQ(placeOf(child), (KRect{10, 10, 379, 239}));
    // Shrinking keeps the same distances: 149 - 20 = 129 and 119 - 10 = 109.
    sizeParent(150, 120);
    EXPECT_EQ(placeOf(child), (KRect{10, 10, 129, 109}));
}

TEST_F(ChildLayoutWindows, FillGetsWhatTheTopAndLeftChildrenLeave) {
    ProbeWindow bar;
    bar.SetDock(KDock::Top);
    ASSERT_TRUE(bar.Create(&top, 1, {0, 0, 9, 24}));
    ProbeWindow side;
    side.SetDock(KDock::Left);
    ASSERT_TRUE(side.Create(&top, 2, {0, 0, 39, 9}));
    ProbeWindow view;
    view.SetDock(KDock::Fill);
    ASSERT_TRUE(view.Create(&top, 3, {0, 0, 9, 9}));
    // Docking takes effect here; the requested rectangles give only the strip thickness, 25 rows
    // for the bar and 40 columns for the side.
    top.LayoutChildren();

    EXPECT_EQ(placeOf(bar), (KRect{0, 0, 299, 24}));
    EXPECT_EQ(placeOf(side), (KRect{0, 25, 39, 199}));
    EXPECT_EQ(placeOf(view), (KRect{40, 25, 299, 199}));

    // After the resize the thicknesses stay the same and only the lengths follow the new size.
    sizeParent(500, 300);
    EXPECT_EQ(placeOf(bar), (KRect{0, 0, 499, 24}));
    EXPECT_EQ(placeOf(side), (KRect{0, 25, 39, 299}));
    EXPECT_EQ(placeOf(view), (KRect{40, 25, 499, 299}));
}

TEST_F(ChildLayoutWindows, AHiddenDockedChildTakesNoRoomAndTheOrderOfCreationCounts) {
    ProbeWindow side;
    side.SetDock(KDock::Left);
    ASSERT_TRUE(side.Create(&top, 1, {0, 0, 29, 9}));
    ProbeWindow bottomBar;
    bottomBar.SetDock(KDock::Bottom);
    // Created hidden, the bar must take none of its 15 rows, so the view runs from column 30 down
    // to the bottom edge.
    bottomBar.SetOption(win_option::CreatedVisible, false);
    ASSERT_TRUE(bottomBar.Create(&top, 2, {0, 0, 9, 14}));
    ProbeWindow view;
    view.SetDock(KDock::Fill);
    ASSERT_TRUE(view.Create(&top, 3, {}));
    top.LayoutChildren();
    EXPECT_EQ(placeOf(view), (KRect{30, 0, 299, 199}));

    // Shown, the bar runs under the view only: the side came first.
    bottomBar.Show(ShowCommand::Show);
    top.LayoutChildren();
    // Because the bar is docked after the side, it spans only columns 30..299; its 15 rows are
    // 185..199, so the view now ends at row 184.
    EXPECT_EQ(placeOf(bottomBar), (KRect{30, 185, 299, 199}));
    EXPECT_EQ(placeOf(view), (KRect{30, 0, 299, 184}));
}

TEST_F(ChildLayoutWindows, AChildPlacedByHandKeepsItsNewPlaceAgainstItsAnchors) {
    ProbeWindow child;
    child.SetAnchors(anchor::LeftFollowsRight | anchor::FixedWidth);
    ASSERT_TRUE(child.Create(&top, 1, {250, 10, 289, 29}));
    // The hand-placed left edge of 200 becomes the base: a parent 50 wider gives 200 + 50 = 250,
    // not the created 250 + 50 = 300.
    child.MoveTo(200, 10);
    sizeParent(350, 200);
    EXPECT_EQ(placeOf(child), (KRect{250, 10, 289, 29}));
}

TEST_F(ChildLayoutWindows, ChildrenOfChildrenAreLaidOutInTurn) {
    ProbeWindow panel;
    panel.SetDock(KDock::Fill);
    panel.SetOption(win_option::KeepsChildList, true);
    ASSERT_TRUE(panel.Create(&top, 1, {}));
    ProbeWindow inner;
    inner.SetAnchors(anchor::RightFollowsRight | anchor::BottomFollowsBottom);
    // inner is created before any layout, while panel may still be tiny, so the test compares
    // places before and after rather than fixed values.
    ASSERT_TRUE(inner.Create(&panel, 2, {5, 5, 9, 9}));
    top.LayoutChildren();
    ASSERT_EQ(placeOf(panel), (KRect{0, 0, 299, 199}));
    // `inner` asked for its rectangle while `panel` was 10 x 10 at most.
    const KRect before = placeOf(inner);

    sizeParent(400, 260);
    const KRect after = placeOf(inner);
    // The parent grew 100 across and 60 down and panel fills it, so inner's anchors must pass the
    // same growth down one level.
    EXPECT_EQ(after.right - before.right, 100);
    EXPECT_EQ(after.bottom - before.bottom, 60);
}

} // namespace
} // namespace quill::test
