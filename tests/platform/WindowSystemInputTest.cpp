/*
 * Drives the window system through a headless screen to check where input goes. The fixture places
 * a 200x100 top-level at screen (100, 100) with two 100x100 children side by side. Each test feeds
 * simulated input to screen, calls pump() to deliver what was queued, and then reads what each
 * window received through receivedBy, receivedOf and idsOf. handle() installs a window's reply to
 * one message, and forget() starts a fresh record between phases.
 */
#include "HeadlessWindows.h"

#include "platform/VirtualKeys.h"

namespace quill::test {
namespace {

class WindowSystemInputTest : public HeadlessWindows {
protected:
    // Client origins on screen: top and left at (100, 100), right at (200, 100).
    WindowHandle top;
    WindowHandle left;
    WindowHandle right;

    // Rectangles are half-open {left, top, right, bottom}. Pumping and then forgetting keeps the
    // creation messages out of every test's record.
    void SetUp() override {
        top = makeTopLevel({100, 100, 300, 200});
        left = makeChild(top, {0, 0, 100, 100}, 1);
        right = makeChild(top, {100, 0, 200, 100}, 2);
        pump();
        forget();
    }

    // The receiving window of each message with this id, in arrival order, so one check covers
    // both routing and count.
    std::vector<WindowHandle> windowsOf(msg::Id id) const {
        std::vector<WindowHandle> windows;
        for (const Received& r : receivedOf(id))
            windows.push_back(r.window);
        return windows;
    }
};

TEST_F(WindowSystemInputTest, ACapturedDragKeepsGoingToItsWindowUntilReleased) {
    handle(left, msg::LeftButtonDown, [&](const Received&) {
        system->setCapture(left);
        return 0;
    });
    handle(left, msg::LeftButtonUp, [&](const Received&) {
        system->releaseCapture();
        return 0;
    });
    // Press in left, drag across right and out of the top-level, then release off every window.
    screen->moveMouse(onScreen(left, {50, 50}));
    screen->pressButton();
    screen->moveMouse(onScreen(right, {30, 40}));
    screen->moveMouse({500, 500}); // outside the top-level too
    screen->releaseButton();
    pump();
    // The two moves of the drag merge into the last one.
    EXPECT_EQ(windowsOf(msg::MouseMove), (std::vector<WindowHandle>{left, left}));
    // (500, 500) on screen is (400, 400) in left's client area (500 - 100). The capture holder
    // gets points even outside its own rectangle.
    EXPECT_EQ(unpackPoint(receivedBy(left, msg::MouseMove)[1].lParam), (Point{400, 400}));
    // The button is still held while the merged move is delivered.
    EXPECT_EQ(receivedBy(left, msg::MouseMove)[1].wParam, mouse_keys::Left);
    EXPECT_EQ(windowsOf(msg::LeftButtonUp), (std::vector<WindowHandle>{left}));
    // Releasing capture tells the holder through CaptureChanged, and only the holder.
    EXPECT_EQ(windowsOf(msg::CaptureChanged), (std::vector<WindowHandle>{left}));
    EXPECT_EQ(system->capture(), WindowHandle{});

    // Once capture is released, moves go to the window under the pointer again.
    forget();
    screen->moveMouse(onScreen(right, {10, 10}));
    pump();
    EXPECT_EQ(windowsOf(msg::MouseMove), (std::vector<WindowHandle>{right}));
}

TEST_F(WindowSystemInputTest, MovesMergeButNeverAcrossOtherInputOrWindows) {
    // Only moves in a row for the same window merge: left's three become (3, 3). The switch to
    // right starts a new move, and the key between right's two moves keeps both.
    screen->moveMouse(onScreen(left, {1, 1}));
    screen->moveMouse(onScreen(left, {2, 2}));
    screen->moveMouse(onScreen(left, {3, 3}));
    screen->moveMouse(onScreen(right, {4, 4}));
    screen->keyDown('A');
    screen->moveMouse(onScreen(right, {5, 5}));
    pump();
    std::vector<std::pair<WindowHandle, Point>> moves;
    for (const Received& r : receivedOf(msg::MouseMove))
        moves.emplace_back(r.window, unpackPoint(r.lParam));
    EXPECT_EQ(moves, (std::vector<std::pair<WindowHandle, Point>>{
                         {left, {3, 3}}, {right, {4, 4}}, {right, {5, 5}}}));
}

TEST_F(WindowSystemInputTest, TakingTheCaptureTellsThePreviousHolder) {
    // The second setCapture takes capture from left, which is told with right's handle in lParam.
    system->setCapture(left);
    system->setCapture(right);
    const auto changed = receivedBy(left, msg::CaptureChanged);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(WindowHandle::fromParam(static_cast<uintptr_t>(changed[0].lParam)), right);
    // Destroying the capture holder clears the capture.
    system->destroyWindow(right);
    EXPECT_EQ(system->capture(), WindowHandle{}) << "a destroyed window lets go";
}

TEST_F(WindowSystemInputTest, ActivationMovesWithFocusAndClicks) {
    // A new top-level becomes active once its messages are pumped.
    const WindowHandle other = makeTopLevel({400, 100, 500, 200});
    pump();
    EXPECT_EQ(system->activeWindow(), other);
    forget();

    // Focusing a child activates its top-level. The old active window gets Activate with Inactive,
    // top gets Active and one QueryNewPalette, and right gets SetFocus.
    system->setFocus(right);
    EXPECT_EQ(system->activeWindow(), top);
    EXPECT_EQ(system->focus(), right);
    ASSERT_EQ(receivedBy(other, msg::Activate).size(), 1u);
    EXPECT_EQ(receivedBy(other, msg::Activate)[0].wParam, activate_kind::Inactive);
    EXPECT_EQ(receivedBy(top, msg::Activate).at(0).wParam, activate_kind::Active);
    EXPECT_EQ(receivedBy(right, msg::SetFocus).size(), 1u);
    EXPECT_EQ(receivedBy(top, msg::QueryNewPalette).size(), 1u);

    forget();
    // (450, 150) lies inside other, which spans 400 to 500 by 100 to 200. A click on an inactive
    // top-level sends MouseActivate, then Activate with ClickActive, and moves focus and the
    // screen's keyboard there.
    screen->click({450, 150});
    pump();
    ASSERT_EQ(receivedBy(other, msg::MouseActivate).size(), 1u);
    EXPECT_EQ(receivedBy(other, msg::Activate).at(0).wParam, activate_kind::ClickActive);
    EXPECT_EQ(receivedBy(right, msg::KillFocus).size(), 1u);
    EXPECT_EQ(system->focus(), other);
    EXPECT_EQ(screen->keyboardWindow(), other);

    // Coming back gives the focus to the child that had it.
    forget();
    screen->giveFocus(top);
    pump();
    EXPECT_EQ(system->focus(), right);

    // A window that answers NoActivateAndEat is neither activated nor clicked.
    handle(left, msg::MouseActivate,
           [](const Received&) { return mouse_activate::NoActivateAndEat; });
    // Activation first moves to other, so the click on left would have to activate top.
    system->setActiveWindow(other);
    forget();
    screen->click(onScreen(left, {5, 5}));
    pump();
    EXPECT_EQ(system->activeWindow(), other);
    EXPECT_TRUE(receivedBy(left, msg::LeftButtonDown).empty());
}

TEST_F(WindowSystemInputTest, PopupsNeverTakeTheKeyboardFromTheirOwner) {
    system->setFocus(left);
    const WindowHandle popup = makeTopLevel({150, 150, 250, 250}, WindowKind::Popup, top);
    pump();
    EXPECT_EQ(system->activeWindow(), top);
    EXPECT_EQ(system->focus(), left);
    // setFocus refuses a pop-up and returns false, leaving the focus on left.
    EXPECT_FALSE(system->setFocus(popup));
    // A 40x20 size must be kept as asked, however small.
    system->moveWindow(popup, {150, 150, 190, 170});
    EXPECT_EQ(system->windowRect(popup).size(), (Size{40, 20})) << "hints are small";
    EXPECT_EQ(system->focus(), left);

    // The real backend hands the keyboard to a new pop-up: it goes back.
    screen->giveFocus(popup);
    pump();
    EXPECT_EQ(screen->keyboardWindow(), top);
    EXPECT_EQ(system->focus(), left);

    forget();
    // (160, 160) lies over both the left child and the pop-up. Only the pop-up gets the press, and
    // clicking it leaves top active.
    screen->click({160, 160});
    pump();
    EXPECT_EQ(windowsOf(msg::LeftButtonDown), (std::vector<WindowHandle>{popup}));
    EXPECT_EQ(system->windowFromPoint({160, 160}), popup) << "owned windows stay above";
    EXPECT_EQ(system->activeWindow(), top);
}

TEST_F(WindowSystemInputTest, DisabledWindowsReceiveNoInput) {
    // A dialog owned by top. Disabling top makes the dialog the active window once pumped.
    const WindowHandle dialog = makeTopLevel({500, 100, 600, 200}, WindowKind::Dialog, top);
    system->enableWindow(top, false);
    pump();
    EXPECT_EQ(system->activeWindow(), dialog);
    forget();

    // Neither the click nor the wheel turn reaches any window while the owner is disabled.
    screen->click(onScreen(left, {10, 10}));
    screen->turnWheel(1);
    pump();
    EXPECT_TRUE(idsOf(left).empty());
    EXPECT_TRUE(receivedOf(msg::LeftButtonDown).empty());
    EXPECT_EQ(system->activeWindow(), dialog) << "a click on the owner brings up its dialog";

    // A disabled child lets clicks through to its parent.
    system->enableWindow(top, true);
    system->enableWindow(left, false);
    forget();
    screen->click(onScreen(left, {10, 10}));
    pump();
    EXPECT_TRUE(receivedBy(left, msg::LeftButtonDown).empty());
    EXPECT_EQ(receivedBy(top, msg::LeftButtonDown).size(), 1u);

    // And keys for a disabled focus window are dropped.
    system->setFocus(right);
    system->enableWindow(right, false);
    forget();
    screen->typeKey('A', "a");
    pump();
    EXPECT_TRUE(idsOf(right).empty());
}

TEST_F(WindowSystemInputTest, KeysBecomeVirtualKeysAndCharactersAsTheSystemWould) {
    system->setFocus(left);
    int16_t shiftWhileA = 0;
    // Records Shift's state while A's KeyDown is handled, to show that modifier state is current
    // during dispatch.
    handle(left, msg::KeyDown, [&](const Received& r) -> std::optional<intptr_t> {
        if (r.wParam == 'A')
            shiftWhileA = system->keyState(vk::Shift);
        return std::nullopt;
    });
    // held keys are pressed before the typed key and released after it. text is what the key
    // produced. characters lists the Char wParams expected.
    struct Case {
        const char* name;
        std::vector<int> held;
        int key;
        const char* text;
        msg::Id downMessage;
        std::vector<uintptr_t> characters;
    };
    // Ctrl alone types nothing (Ctrl+O, Ctrl+Enter), but Ctrl+Alt with text still types it. Alt+F
    // and F10 come as SysKeyDown with no SysChar. A pad key reports its own code yet types '5'.
    const std::vector<Case> cases = {
        {"Shift+A", {vk::Shift}, 'A', "A", msg::KeyDown, {'A'}},
        {"Ctrl+O", {vk::Control}, 'O', "", msg::KeyDown, {}},
        {"Alt+F", {vk::Alt}, 'F', "f", msg::SysKeyDown, {}},
        {"Ctrl+Alt+E types", {vk::Control, vk::Alt}, 'E', "€", msg::KeyDown, {0x20AC}},
        {"Enter", {}, vk::Return, "", msg::KeyDown, {'\r'}},
        {"Ctrl+Enter", {vk::Control}, vk::Return, "", msg::KeyDown, {}},
        {"Esc", {}, vk::Escape, "", msg::KeyDown, {0x1B}},
        {"F10", {}, vk::F10, "", msg::SysKeyDown, {}},
        {"pad 5", {}, vk::Numpad0 + 5, "5", msg::KeyDown, {'5'}},
        {"é", {}, 'E', "é", msg::KeyDown, {0xE9}},
    };
    for (const Case& c : cases) {
        forget();
        for (int key : c.held)
            screen->keyDown(key);
        screen->typeKey(c.key, c.text);
        for (int key : c.held)
            screen->keyUp(key);
        pump();
        std::vector<uintptr_t> downs;
        for (const Received& r : receivedBy(left, c.downMessage))
            downs.push_back(r.wParam);
        // The last down of the expected kind carries the typed key itself, after any held
        // modifiers' downs.
        EXPECT_EQ(downs.back(), static_cast<uintptr_t>(c.key)) << c.name;
        std::vector<uintptr_t> characters;
        for (const Received& r : receivedBy(left, msg::Char))
            characters.push_back(r.wParam);
        EXPECT_EQ(characters, c.characters) << c.name;
        EXPECT_TRUE(receivedBy(left, msg::SysChar).empty()) << c.name;
    }
    // The high bit of keyState marks a key that is down.
    EXPECT_TRUE(shiftWhileA & 0x8000) << "Shift is down while its A is handled";
    EXPECT_FALSE(system->keyState(vk::Shift) & 0x8000);
    EXPECT_EQ(vk::foldNumericPad(vk::Numpad0 + 5), '5');
}

TEST_F(WindowSystemInputTest, KeyMessagesCarryScanCodeRepeatAndRelease) {
    system->setFocus(left);
    screen->keyDown('Q');
    // The second press is passed true, and its KeyDown has wasDown set while the first's does not.
    screen->keyDown('Q', true);
    screen->keyUp('Q');
    // Alt alone arrives as SysKeyDown and SysKeyUp, not as KeyDown.
    screen->keyDown(vk::Alt);
    screen->keyUp(vk::Alt);
    pump();
    const auto downs = receivedBy(left, msg::KeyDown);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_FALSE(unpackKeyData(downs[0].lParam).wasDown);
    EXPECT_TRUE(unpackKeyData(downs[1].lParam).wasDown);
    const auto ups = receivedBy(left, msg::KeyUp);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_TRUE(unpackKeyData(ups[0].lParam).released);
    EXPECT_EQ(receivedBy(left, msg::SysKeyDown).at(0).wParam, static_cast<uintptr_t>(vk::Alt));
    EXPECT_EQ(receivedBy(left, msg::SysKeyUp).at(0).wParam, static_cast<uintptr_t>(vk::Alt));
}

TEST_F(WindowSystemInputTest, WheelGivesSignedMultiplesOf120AtTheScreenPosition) {
    screen->moveMouse(onScreen(right, {10, 20}));
    // One notch away gives 120, two notches towards give -240, and the (0, 1) turn goes out as
    // MouseHorizontalWheel.
    screen->turnWheel(1);
    screen->turnWheel(-2);
    screen->turnWheel(0, 1);
    pump();
    const auto wheels = receivedBy(right, msg::MouseWheel);
    ASSERT_EQ(wheels.size(), 2u);
    EXPECT_EQ(wheelDelta(wheels[0].wParam), 120) << "away from the user";
    EXPECT_EQ(wheelDelta(wheels[1].wParam), -240) << "towards the user";
    // Right's client point (10, 20) is screen (200 + 10, 100 + 20) = (210, 120).
    EXPECT_EQ(unpackPoint(wheels[0].lParam), (Point{210, 120})) << "screen coordinates";
    EXPECT_EQ(wheelDelta(receivedBy(right, msg::MouseHorizontalWheel).at(0).wParam), 120);
}

TEST_F(WindowSystemInputTest, DoubleClicksNeedTheSameWindowSoonAndNear) {
    struct Case {
        const char* name;
        uint64_t pause;
        Point second;
        bool isDouble;
    };
    // The time limit is inclusive (500 passes, 501 fails). An offset of 2 in both axes still
    // pairs, while 3 in one axis does not.
    const std::vector<Case> cases = {
        {"quick and still", 100, {50, 50}, true},   {"at the time limit", 500, {50, 50}, true},
        {"too slow", 501, {50, 50}, false},         {"two pixels off", 100, {52, 48}, true},
        {"three pixels off", 100, {53, 50}, false},
    };
    for (const Case& c : cases) {
        forget();
        // A 2000 ms gap keeps each case from pairing with the clicks of the one before.
        screen->advanceTime(2000);
        screen->click(onScreen(left, {50, 50}));
        screen->advanceTime(c.pause);
        screen->click(onScreen(left, c.second));
        pump();
        EXPECT_EQ(receivedBy(left, msg::LeftButtonDoubleClick).size(), c.isDouble ? 1u : 0u)
            << c.name;
    }
    // A third click starts over; another window never completes a pair.
    forget();
    screen->advanceTime(2000);
    // Three quick clicks give a press, a double click, then a fresh press. The click on right
    // pairs with none of them.
    for (int i = 0; i < 3; ++i)
        screen->click(onScreen(left, {50, 50}));
    screen->click(onScreen(right, {1, 50}));
    pump();
    EXPECT_EQ(receivedBy(left, msg::LeftButtonDown).size(), 2u);
    EXPECT_EQ(receivedBy(left, msg::LeftButtonDoubleClick).size(), 1u);
    EXPECT_EQ(receivedBy(right, msg::LeftButtonDown).size(), 1u);

    // A class without double clicks sees plain presses.
    WindowClass single;
    single.name = "Single";
    single.procedure = [](WindowHandle w, msg::Id id, uintptr_t wp, intptr_t lp) {
        return WindowSystem::current()->defaultProcedure(w, id, wp, lp);
    };
    single.doubleClicks = false;
    ASSERT_TRUE(system->registerClass(single));
    WindowCreation creation;
    creation.className = "Single";
    creation.parent = top;
    creation.rect = {0, 0, 10, 10};
    creation.visible = true;
    const WindowHandle plain = system->createWindow(creation);
    screen->advanceTime(2000);
    screen->click(onScreen(plain, {5, 5}));
    screen->click(onScreen(plain, {5, 5}));
    // Messages are taken one by one here so any LeftButtonDoubleClick can be counted before it is
    // dispatched.
    Message message;
    int doubles = 0;
    while (system->peekMessage(message, PeekMode::Remove)) {
        doubles += message.id == msg::LeftButtonDoubleClick;
        system->dispatchMessage(message);
    }
    EXPECT_EQ(doubles, 0);
}

TEST_F(WindowSystemInputTest, CompositionEndsWithItsResultText) {
    system->setFocus(left);
    forget();
    std::string resultSeen;
    // The result text is read through compositionResult while the ResultString message is handled.
    handle(left, msg::ImeComposition, [&](const Received& r) -> std::optional<intptr_t> {
        if (static_cast<uint32_t>(r.lParam) & composition::ResultString)
            resultSeen = system->compositionResult();
        return 0;
    });
    // Two updates and a commit give start, two composition-string messages, one result message and
    // end. The committed text produces no Char messages.
    screen->compose("にほ", 2);
    screen->compose("にほん", 3);
    screen->commitComposition("日本");
    pump();
    EXPECT_EQ(idsOf(left), (std::vector<msg::Id>{msg::ImeStartComposition, msg::ImeComposition,
                                                 msg::ImeComposition, msg::ImeComposition,
                                                 msg::ImeEndComposition}));
    const auto compositions = receivedBy(left, msg::ImeComposition);
    EXPECT_EQ(static_cast<uint32_t>(compositions[0].lParam),
              composition::CompositionString | composition::CursorPosition);
    EXPECT_EQ(static_cast<uint32_t>(compositions[2].lParam), composition::ResultString);
    EXPECT_EQ(resultSeen, "日本");
    EXPECT_TRUE(receivedBy(left, msg::Char).empty());

    forget();
    // Committing empty text ends with a composition message whose flags are all clear, then the
    // end message.
    screen->compose("か", 1);
    screen->commitComposition("");
    pump();
    EXPECT_EQ(receivedBy(left, msg::ImeComposition).back().lParam, 0) << "cleared";
    EXPECT_EQ(idsOf(left).back(), msg::ImeEndComposition);
}

TEST_F(WindowSystemInputTest, DropsReachTheRegisteredTargetWithFullPaths) {
    std::vector<std::string> lists;
    handle(top, msg::DropEnter, [&](const Received&) -> std::optional<intptr_t> {
        const DropData* data = system->currentDrop();
        // The file list is read during DropEnter, while currentDrop is set. Returning 1 accepts
        // the drop.
        lists.push_back(data && data->hasFormat(drop_format::FileList) ? data->fileList() : "");
        return 1;
    });
    // Without registerDropTarget the drop sends nothing at all.
    screen->dropFiles(top, {"/data/one.pdb"});
    pump();
    EXPECT_TRUE(idsOf(top).empty()) << "nothing without a registered target";

    ASSERT_TRUE(system->registerDropTarget(top));
    // The pointer at right's (5, 5) is screen (205, 105), which is (105, 5) in top's client area,
    // the point each Drop carries.
    screen->moveMouse(onScreen(right, {5, 5}));
    screen->dropFiles(top, {"/data/one.pdb"});
    screen->dropFiles(top, {"/data/one.pdb", "/data/two.mol"});
    // A relative name is given to the target as an absolute path ending in it.
    screen->dropFiles(top, {"relative.hin"});
    pump();
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0], "/data/one.pdb");
    EXPECT_EQ(lists[1], "/data/one.pdb\n/data/two.mol");
    EXPECT_TRUE(lists[2].starts_with("/") && lists[2].ends_with("/relative.hin")) << lists[2];
    EXPECT_EQ(receivedBy(top, msg::Drop).size(), 3u);
    EXPECT_EQ(unpackPoint(receivedBy(top, msg::Drop)[0].lParam), (Point{105, 5}))
        << "the pointer's place in the target";
    // currentDrop is cleared once the drops are over.
    EXPECT_EQ(system->currentDrop(), nullptr);

    // A refused drop ends with a leave, not a drop.
    forget();
    // Returning 0 from DropEnter refuses the drop.
    handle(top, msg::DropEnter, [](const Received&) { return 0; });
    screen->dropText(top, "text");
    pump();
    EXPECT_EQ(idsOf(top), (std::vector<msg::Id>{msg::DropEnter, msg::DropLeave}));
}

TEST_F(WindowSystemInputTest, AMouseWatchSeesClicksFirstAndMaySwallowThem) {
    std::vector<MouseWatchEvent> seen;
    {
        // The watch sees mouse events before they are routed, and returning true swallows one.
        // Here only the press on right is swallowed.
        MouseWatch watch = system->watchMouse([&](const MouseWatchEvent& e) {
            seen.push_back(e);
            return e.message == msg::LeftButtonDown && e.window == right;
        });
        screen->click(onScreen(left, {5, 5}));
        screen->click(onScreen(right, {5, 5}));
        pump();
        EXPECT_EQ(windowsOf(msg::LeftButtonDown), (std::vector<WindowHandle>{left}));
        // The release on right is not swallowed and still arrives.
        EXPECT_EQ(windowsOf(msg::LeftButtonUp), (std::vector<WindowHandle>{left, right}));
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().screenPos, onScreen(right, {5, 5}));
    }
    const size_t before = seen.size();
    forget();
    screen->advanceTime(1000); // not a double click with the swallowed press
    screen->click(onScreen(right, {5, 5}));
    pump();
    EXPECT_EQ(seen.size(), before) << "the watch ended with its object";
    EXPECT_EQ(windowsOf(msg::LeftButtonDown), (std::vector<WindowHandle>{right}));
}

TEST_F(WindowSystemInputTest, PointerOverAWindowAsksItForTheCursor) {
    handle(right, msg::SetCursor, [&](const Received&) {
        system->setCursor(CursorShape::HandOpen);
        return 1;
    });
    screen->moveMouse(onScreen(left, {5, 5}));
    // Left has no SetCursor reply, so the cursor stays Arrow.
    EXPECT_EQ(screen->cursor(), CursorShape::Arrow);
    screen->moveMouse(onScreen(right, {5, 5}));
    pump();
    EXPECT_EQ(screen->cursor(), CursorShape::HandOpen);
    const auto asked = receivedBy(right, msg::SetCursor);
    ASSERT_FALSE(asked.empty());
    // lParam holds the hit-test result in its low word and the message that caused the query in
    // its high word.
    EXPECT_EQ(lowWord(static_cast<uintptr_t>(asked[0].lParam)), HitClient);
    EXPECT_EQ(highWord(static_cast<uintptr_t>(asked[0].lParam)), msg::MouseMove);
}

TEST_F(WindowSystemInputTest, ParentsHearOfClicksOnTheirChildren) {
    // inner sits at (10, 10) in right's client area.
    const WindowHandle inner = makeChild(right, {10, 10, 50, 50});
    screen->click(onScreen(inner, {1, 2}));
    pump();
    const auto toRight = receivedBy(right, msg::ParentNotify);
    const auto toTop = receivedBy(top, msg::ParentNotify);
    ASSERT_EQ(toRight.size(), 1u);
    ASSERT_EQ(toTop.size(), 1u);
    EXPECT_EQ(lowWord(toRight[0].wParam), msg::LeftButtonDown);
    // Click (1, 2) plus inner's offset (10, 10) gives (11, 12) in right. Top sees the same click
    // shifted by right's offset (100, 0), so (111, 12).
    EXPECT_EQ(unpackPoint(toRight[0].lParam), (Point{11, 12}));
    EXPECT_EQ(unpackPoint(toTop[0].lParam), (Point{111, 12}));
}

TEST_F(WindowSystemInputTest, ClosingAndTheSessionEndGoThroughTheWindows) {
    screen->requestClose(top);
    pump();
    EXPECT_EQ(receivedBy(top, msg::Close).size(), 1u);
    EXPECT_FALSE(system->isWindow(top)) << "closing destroys by default";

    const WindowHandle stubborn = makeTopLevel({0, 0, 50, 50});
    // A QueryEndSession reply of 0 refuses, so no Quit is posted and the loop stops when the queue
    // is empty.
    handle(stubborn, msg::QueryEndSession, [](const Received&) { return 0; });
    screen->requestQuit();
    Message message;
    bool quit = false;
    while (!quit && system->peekMessage(message, PeekMode::Remove)) {
        quit = message.id == msg::Quit;
        system->dispatchMessage(message);
    }
    EXPECT_FALSE(quit) << "a window refused";
    // With the reply now 1, the next quit request ends in a Quit message.
    handle(stubborn, msg::QueryEndSession, [](const Received&) { return 1; });
    screen->requestQuit();
    while (!quit && system->peekMessage(message, PeekMode::Remove)) {
        quit = message.id == msg::Quit;
        system->dispatchMessage(message);
    }
    EXPECT_TRUE(quit);
}

} // namespace
} // namespace quill::test
