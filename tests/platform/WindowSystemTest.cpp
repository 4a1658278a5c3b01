/*
 * Covers window lifetime and geometry in the window system: creating and refusing windows, the
 * order of destruction, clipping among siblings, hit testing, show states and placement, size
 * limits, coordinate conversion, per-window data, enabling and screen metrics. Each test builds
 * its own windows from the HeadlessWindows fixture. Results are read back through the system's
 * queries, the messages each window received, and screen pixels. The usual pattern is to create
 * windows, pump() so painting happens, then forget() so later checks see only the messages caused
 * by the step under test.
 */
#include "HeadlessWindows.h"

#include <algorithm>

namespace quill::test {
namespace {

constexpr uint32_t Red = 0xFF0000;
constexpr uint32_t Green = 0x00FF00;
constexpr uint32_t Blue = 0x0000FF;
constexpr uint32_t Grey = 0x808080;

class WindowSystemTest : public HeadlessWindows {};

// Where id first appears in ids, or ids.size().
size_t positionOf(const std::vector<msg::Id>& ids, msg::Id id) {
    // When id is absent the answer is ids.size(), so an EXPECT_LT against ids.size() proves the id
    // is there.
    return static_cast<size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
}

TEST_F(WindowSystemTest, CreationSendsCreateMoveSizeAndPaintsOnceIdle) {
    int param = 0;
    WindowCreation creation;
    creation.className = TestClass;
    creation.kind = WindowKind::Main;
    creation.rect = {20, 30, 140, 110};
    creation.visible = true;
    creation.createParam = &param;
    // The handle converts to false on failure, which the refusal test below relies on.
    const WindowHandle top = system->createWindow(creation);
    ASSERT_TRUE(top);

    const auto created = receivedBy(top, msg::Create);
    ASSERT_EQ(created.size(), 1u);
    // Create carries createParam in lParam unchanged.
    EXPECT_EQ(created[0].lParam, reinterpret_cast<intptr_t>(&param));
    EXPECT_EQ(unpackPoint(receivedBy(top, msg::Move).at(0).lParam), (Point{20, 30}));
    // {20, 30, 140, 110} gives Move the top-left (20, 30) and Size 140 − 20 by 110 − 30, that is
    // 120 by 80.
    EXPECT_EQ(unpackPoint(receivedBy(top, msg::Size).at(0).lParam), (Point{120, 80}));
    EXPECT_TRUE(receivedBy(top, msg::Paint).empty()) << "painting waits for an empty queue";

    pump();
    const auto ids = idsOf(top);
    EXPECT_LT(positionOf(ids, msg::Create), positionOf(ids, msg::Move));
    EXPECT_LT(positionOf(ids, msg::Move), positionOf(ids, msg::Size));
    EXPECT_LT(positionOf(ids, msg::Size), positionOf(ids, msg::Paint));
    // Paint must also be present, not merely come after Size.
    EXPECT_LT(positionOf(ids, msg::Paint), ids.size());
    EXPECT_TRUE(screen->isWindowVisible(top));
}

TEST_F(WindowSystemTest, CreateAnsweredWithMinusOneRefusesTheWindow) {
    const WindowHandle top = makeTopLevel({0, 0, 50, 50});
    WindowCreation creation;
    creation.className = "NoSuchClass";
    EXPECT_FALSE(system->createWindow(creation)) << "unknown class";
    creation.className = TestClass;
    creation.kind = WindowKind::Child;
    EXPECT_FALSE(system->createWindow(creation)) << "a child needs a parent";

    // The child count is taken first to show that a refused creation leaves no window behind.
    const size_t before = system->children(top).size();
    creation.parent = top;
    creation.rect = {0, 0, 5, 5};
    int marker = 0;
    creation.createParam = &marker;
    // The refusing handler is keyed by window, so refuse through the class
    // procedure's fallback: answer -1 for any Create carrying this marker.
    WindowClass refusing;
    refusing.name = "Refusing";
    refusing.procedure = [](WindowHandle, msg::Id id, uintptr_t, intptr_t) -> intptr_t {
        // Answering -1 to Create makes createWindow fail.
        return id == msg::Create ? -1 : 0;
    };
    ASSERT_TRUE(system->registerClass(refusing));
    EXPECT_FALSE(system->registerClass(refusing)) << "a class name is registered once";
    creation.className = "Refusing";
    // The class is registered, so only the procedure's -1 answer can make this call fail.
    EXPECT_FALSE(system->createWindow(creation));
    EXPECT_EQ(system->children(top).size(), before);
}

TEST_F(WindowSystemTest, DestroyGoesToOwnedWindowsAndChildrenFirstAndForgetsTheHandles) {
    const WindowHandle top = makeTopLevel({0, 0, 200, 100});
    const WindowHandle child = makeChild(top, {0, 0, 100, 100});
    const WindowHandle grandchild = makeChild(child, {0, 0, 50, 50});
    const WindowHandle popup = makeTopLevel({10, 10, 50, 50}, WindowKind::Popup, child);
    EXPECT_EQ(system->owner(popup), top) << "pop-ups are owned by their parent's top-level";
    pump();
    forget();

    ASSERT_TRUE(system->destroyWindow(top));
    std::vector<WindowHandle> destroyed;
    for (const Received& r : receivedOf(msg::Destroy))
        destroyed.push_back(r.window);
    // The popup owned by top goes first, then the children from the deepest up, and top last, even
    // though the popup was made with child as parent.
    EXPECT_EQ(destroyed, (std::vector<WindowHandle>{popup, grandchild, child, top}));
    for (WindowHandle gone : {top, child, grandchild, popup})
        EXPECT_FALSE(system->isWindow(gone));
    EXPECT_FALSE(screen->isWindowVisible(top));

    // A stale handle names nothing.
    EXPECT_FALSE(system->setTitle(child, "x"));
    EXPECT_EQ(system->sendMessage(child, msg::User), 0);
    EXPECT_FALSE(system->destroyWindow(child));
    EXPECT_FALSE(system->invalidateRect(child, std::nullopt, true));
}

TEST_F(WindowSystemTest, ChildrenAreClippedByTheirParentsAndSiblingsAbove) {
    const WindowHandle top = makeTopLevel({0, 0, 100, 80});
    const WindowHandle lower = makeChild(top, {10, 10, 60, 50});
    const WindowHandle upper = makeChild(top, {40, 30, 90, 70});
    const WindowHandle inner = makeChild(lower, {40, 0, 100, 20});
    setColour(top, Red);
    setColour(lower, Green);
    setColour(upper, Blue);
    setColour(inner, Grey);
    pump();
    // at reads the screen in top-level coordinates.
    const auto at = [&](int x, int y) { return screen->screenPixel(top, {x, y}); };
    EXPECT_EQ(at(5, 5), Red);
    EXPECT_EQ(at(20, 20), Green);
    // (50, 40) lies in both lower {10, 10, 60, 50} and upper {40, 30, 90, 70}.
    EXPECT_EQ(at(50, 40), Blue) << "the later sibling lies above";
    EXPECT_EQ(at(85, 65), Blue);
    // inner's {40, 0, 100, 20} inside lower becomes {50, 10, 110, 30} at top level, and (55, 15)
    // is also within lower, so it shows inner.
    EXPECT_EQ(at(55, 15), Grey);
    // (65, 15) is inside inner's rectangle but right of lower's edge at 60.
    EXPECT_EQ(at(65, 15), Red) << "a child never draws outside its parent";

    // Repainting the lower sibling alone leaves the upper one intact.
    system->invalidateRect(lower, std::nullopt, false);
    pump();
    // Only lower repaints, and the overlap at (50, 40) stays with the upper sibling.
    EXPECT_EQ(at(50, 40), Blue);
    EXPECT_EQ(screen->windowPixel(*system, lower, {0, 0}), Green);
}

TEST_F(WindowSystemTest, HidingOrMovingAChildRepaintsWhatItUncovers) {
    const WindowHandle top = makeTopLevel({0, 0, 100, 80});
    const WindowHandle lower = makeChild(top, {10, 10, 60, 50});
    const WindowHandle upper = makeChild(top, {40, 30, 90, 70});
    setColour(top, Red);
    setColour(lower, Green);
    setColour(upper, Blue);
    pump();

    system->showWindow(upper, ShowCommand::Hide);
    // ShowWindow's wParam is 0 when hiding.
    EXPECT_EQ(receivedBy(upper, msg::ShowWindow).back().wParam, 0u);
    pump();
    // Hiding upper uncovers the overlap, now lower's green, and the rest of its area, now the
    // parent's red.
    EXPECT_EQ(screen->screenPixel(top, {50, 40}), Green);
    EXPECT_EQ(screen->screenPixel(top, {85, 65}), Red);

    system->showWindow(upper, ShowCommand::Show);
    system->moveWindow(upper, {0, 0, 20, 20});
    pump();
    // Moving upper to {0, 0, 20, 20} leaves its old place repainted red while (5, 5), outside
    // lower, takes its blue.
    EXPECT_EQ(screen->screenPixel(top, {85, 65}), Red);
    EXPECT_EQ(screen->screenPixel(top, {5, 5}), Blue);
    EXPECT_EQ(system->rectInParent(upper), (Rect{0, 0, 20, 20}));
}

TEST_F(WindowSystemTest, TheFrontmostShownWindowUnderThePointerGetsTheClick) {
    const WindowHandle top = makeTopLevel({100, 100, 200, 180});
    const WindowHandle lower = makeChild(top, {10, 10, 60, 50});
    const WindowHandle upper = makeChild(top, {40, 30, 90, 70});
    const WindowHandle hidden = makeChild(top, {0, 0, 100, 80}, 0, false);
    pump();
    forget();
    // Returns the window that got LeftButtonDown and the point in its client coordinates, or an
    // empty pair when none did.
    const auto clicked = [&](Point screenPos) {
        forget();
        screen->click(screenPos);
        pump();
        const auto downs = receivedOf(msg::LeftButtonDown);
        return downs.empty() ? std::pair{WindowHandle{}, Point{}}
                             : std::pair{downs[0].window, unpackPoint(downs[0].lParam)};
    };
    // Screen (150, 140) is (50, 40) in top, less upper's origin (40, 30) gives (10, 10). lower
    // also covers it but lies below.
    EXPECT_EQ(clicked({150, 140}), (std::pair{upper, Point{10, 10}}));
    // (120, 120) is (20, 20) in top and (10, 10) in lower, outside upper.
    EXPECT_EQ(clicked({120, 120}), (std::pair{lower, Point{10, 10}}));
    // (95, 75) in top misses both visible children, and the hidden child covering everything is
    // passed over.
    EXPECT_EQ(clicked({195, 175}), (std::pair{top, Point{95, 75}}));
    EXPECT_EQ(system->windowFromPoint({150, 140}), upper);
    EXPECT_NE(system->windowFromPoint({101, 101}), hidden);

    system->bringToFront(lower);
    // After bringToFront, lower lies above upper at their overlap.
    EXPECT_EQ(clicked({150, 140}).first, lower);
}

TEST_F(WindowSystemTest, MaximiseMinimiseAndRestoreKeepTheNormalPlacement) {
    const WindowHandle top = makeTopLevel({10, 20, 310, 220});
    pump();
    forget();
    system->showWindow(top, ShowCommand::Maximise);
    // Maximising fills the work area.
    EXPECT_EQ(system->windowRect(top), system->workArea());
    EXPECT_EQ(receivedBy(top, msg::Size).back().wParam, size_kind::Maximised);
    EXPECT_TRUE(system->isMaximised(top));
    auto placement = system->placement(top);
    ASSERT_TRUE(placement);
    // The normal rectangle is kept while maximised, so Restore can return to it.
    EXPECT_EQ(placement->normalRect, (Rect{10, 20, 310, 220}));
    EXPECT_EQ(placement->state, ShowState::Maximised);

    system->showWindow(top, ShowCommand::Restore);
    EXPECT_EQ(system->windowRect(top), (Rect{10, 20, 310, 220}));
    EXPECT_EQ(receivedBy(top, msg::Size).back().wParam, size_kind::Restored);

    system->showWindow(top, ShowCommand::Minimise);
    EXPECT_TRUE(system->isMinimised(top));
    EXPECT_EQ(receivedBy(top, msg::Size).back().wParam, size_kind::Minimised);
    // A minimised window is reported as not shown.
    EXPECT_FALSE(system->isShown(top));

    // Restoring from the minimised state asks first.
    handle(top, msg::QueryOpen, [](const Received&) { return 0; });
    system->showWindow(top, ShowCommand::Restore);
    // QueryOpen answered 0 refuses the restore, so the window stays minimised.
    EXPECT_TRUE(system->isMinimised(top));

    system->setPlacement(top, {{50, 60, 250, 160}, ShowState::Normal});
    EXPECT_TRUE(system->isMinimised(top)) << "still refused";
    handle(top, msg::QueryOpen, [](const Received&) { return 1; });
    system->setPlacement(top, {{50, 60, 250, 160}, ShowState::Normal});
    // With QueryOpen answered 1, the placement applies its normal rectangle.
    EXPECT_EQ(system->windowRect(top), (Rect{50, 60, 250, 160}));
}

TEST_F(WindowSystemTest, MinMaxInfoLimitsSizes) {
    const WindowHandle top = makeTopLevel({0, 0, 300, 200});
    handle(top, msg::GetMinMaxInfo, [](const Received& r) {
        // GetMinMaxInfo passes a MinMaxInfo pointer in lParam, and the handler raises the minimum
        // track size.
        auto* info = reinterpret_cast<MinMaxInfo*>(r.lParam);
        info->minTrackSize = {200, 150};
        return 0;
    });
    system->moveWindow(top, {0, 0, 50, 50});
    // The 50 by 50 request is raised to the minimum 200 by 150.
    EXPECT_EQ(system->windowRect(top).size(), (Size{200, 150}));

    // A wild size never becomes a wild surface.
    const WindowHandle huge = makeTopLevel({0, 0, 2000000, 2000000});
    ASSERT_TRUE(huge);
    // The requested 2000000 by 2000000 ends up 3840 by 2160.
    EXPECT_EQ(system->windowRect(huge).size(), (Size{3840, 2160}));
    system->moveWindow(huge, {0, 0, 1 << 30, 100});
    // A width of 1 << 30 on a move is also held to at most 3840.
    EXPECT_LE(system->windowRect(huge).width(), 3840);
}

TEST_F(WindowSystemTest, CoordinatesConvertBetweenClientAreasAndTheScreen) {
    const WindowHandle top = makeTopLevel({100, 50, 300, 250});
    const WindowHandle child = makeChild(top, {10, 20, 110, 120});
    const WindowHandle grandchild = makeChild(child, {5, 5, 25, 25});
    // Offsets add up: top (100, 50), child (10, 20) and grandchild (5, 5) plus (1, 2) give (116,
    // 77).
    EXPECT_EQ(system->clientToScreen(grandchild, {1, 2}), (Point{116, 77}));
    EXPECT_EQ(system->screenToClient(grandchild, {116, 77}), (Point{1, 2}));
    // Only the child and grandchild offsets count here: (10 + 5, 20 + 5).
    EXPECT_EQ(system->originInTopLevel(grandchild), (Point{15, 25}));
    // windowRect is in screen coordinates, while clientRect starts at zero with the same 100 by
    // 100 size.
    EXPECT_EQ(system->windowRect(child), (Rect{110, 70, 210, 170}));
    EXPECT_EQ(system->clientRect(child), (Rect{0, 0, 100, 100}));
    EXPECT_EQ(system->topLevel(grandchild), top);
}

TEST_F(WindowSystemTest, SlotsPropertiesAndTitlesBelongToTheirWindow) {
    const WindowHandle top = makeTopLevel({0, 0, 100, 100});
    int object = 0;
    system->setSlot(top, &object);
    // The slot hands back the same pointer that was stored.
    EXPECT_EQ(system->slot(top), &object);
    EXPECT_TRUE(system->setProperty(top, "Molecule Quilloscope", 1000));
    EXPECT_EQ(system->property(top, "Molecule Quilloscope"), 1000);
    // A property never set reads 0.
    EXPECT_EQ(system->property(top, "other"), 0);
    // removeProperty answers the value it removed, and the name reads 0 afterwards.
    EXPECT_EQ(system->removeProperty(top, "Molecule Quilloscope"), 1000);
    EXPECT_EQ(system->property(top, "Molecule Quilloscope"), 0);

    EXPECT_TRUE(system->setTitle(top, "分子 - Molecule Quilloscope"));
    // A title with non-ASCII characters reads back unchanged from both the system and the screen.
    EXPECT_EQ(system->title(top), "分子 - Molecule Quilloscope");
    EXPECT_EQ(screen->windowTitle(top), "分子 - Molecule Quilloscope");
    // setTitle also accepts a KStr made with Utf8.
    EXPECT_TRUE(system->setTitle(top, KStr::Utf8("Molecule Quilloscope")));
    EXPECT_EQ(system->title(top), "Molecule Quilloscope");
}

TEST_F(WindowSystemTest, EnablingSendsEnableOnlyOnAChange) {
    const WindowHandle top = makeTopLevel({0, 0, 100, 100});
    // enableWindow answers whether the window was disabled before the call.
    EXPECT_FALSE(system->enableWindow(top, false)) << "was enabled";
    EXPECT_TRUE(system->enableWindow(top, false)) << "was disabled";
    // The second disable changes nothing, so only one Enable is sent.
    EXPECT_EQ(receivedBy(top, msg::Enable).size(), 1u);
    EXPECT_EQ(receivedBy(top, msg::Enable)[0].wParam, 0u);
    system->enableWindow(top, true);
    // Enable's wParam is 1 when enabling and 0 when disabling.
    EXPECT_EQ(receivedBy(top, msg::Enable).back().wParam, 1u);
}

TEST_F(WindowSystemTest, ScreenAndSystemMetricsComeFromTheBackend) {
    // The test screen is 1920 by 1080.
    EXPECT_EQ(system->screenRect(), (Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(system->workArea(), system->screenRect()) << "headless: the whole surface";
    EXPECT_EQ(system->systemMetric(metric::ScreenWidth), 1920);
    EXPECT_EQ(system->systemMetric(metric::FullScreenHeight), 1080);
    // Only a positive value is checked for these size metrics.
    EXPECT_GT(system->systemMetric(metric::SizeButtonHeight), 0);
    EXPECT_GT(system->systemMetric(metric::DialogFrameHeight), 0);
    // An unknown metric index answers 0.
    EXPECT_EQ(system->systemMetric(9999), 0);
}

} // namespace
} // namespace quill::test
