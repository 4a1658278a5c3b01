// Creating window objects: the hooks and their order, refusals, the child
// list, the counters and the error log.
#include "FrameworkFixture.h"
#include "ProbeWindow.h"

#include "ErrorLogWatch.h"
#include "framework/KChildRecord.h"
#include "framework/MessageLoop.h"

namespace quill::test {
namespace {

using Lines = std::vector<std::string>;

class KWinCreate : public FrameworkTest {};

// Both windows write to one shared log, so the expected lines below show how the calls of the two
// objects interleave.
TEST_F(KWinCreate, HooksRunInOrderAndChildrenHearTheirParentFinish) {
    Lines log;
    ProbeWindow top(WindowKind::Main, &log);
    ProbeWindow child(WindowKind::Child, &log);
    // The child is created from inside the parent's creation, after the parent's library stage and
    // before its application stage.
    top.onCreate = [&](ProbeWindow& self) {
        log.push_back("-- child");
        EXPECT_TRUE(child.Create(&self, 7, {1, 1, 20, 20}));
        log.push_back("-- child made");
    };
    ASSERT_TRUE(top.Create(nullptr, 0, {10, 10, 209, 109}));

    // The child finishes completely, with its move and size, while "-- child made" is still
    // pending; only then does the parent's application stage run, followed by the child's
    // OnParentCreated and the parent's own move and size.
    const Lines expected = {
        "BeforeCreateHook",   "AfterCreateLibrary", "-- child",        "BeforeCreateHook",
        "AfterCreateLibrary", "AfterCreateApp",     "OnMoved",         "OnSized 0",
        "-- child made",      "AfterCreateApp",     "OnParentCreated", "OnMoved",
        "OnSized 0",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(top.ChildCount(), 1);
    EXPECT_EQ(top.ChildById(7), &child);
    // The window rectangle {10,10,209,109} is 200 by 100 with inclusive corners, and with no frame
    // the client rectangle is that same size at the origin, {0,0,199,99}.
    EXPECT_EQ(top.GetClientRect(), (KRect{0, 0, 199, 99}));
    EXPECT_EQ(top.GetWindowRect(), (KRect{10, 10, 209, 109}));
}

TEST_F(KWinCreate, ALiveWindowIsLeftAloneAndCanCreateUnderMayRefuse) {
    ProbeWindow top(WindowKind::Main);
    ASSERT_TRUE(top.Create(nullptr, 0, {0, 0, 99, 99}));
    const WindowHandle first = top.Handle();
    // The log is cleared here so that the empty check further down covers only the second Create.
    top.forget();
    // Create on an object that already has a window succeeds without making a new one, even with a
    // different id and rectangle, and calls no hook.
    EXPECT_TRUE(top.Create(nullptr, 5, {0, 0, 9, 9}));
    EXPECT_EQ(top.Handle(), first);
    EXPECT_TRUE(top.log().empty());

    struct Refusing : ProbeWindow {
        // A refusal from CanCreateUnder comes before any hook, so the object stays windowless and
        // its log stays empty.
        bool CanCreateUnder(KWin0*) override { return false; }
    } refusing;
    EXPECT_FALSE(refusing.Create(&top, 1, {0, 0, 9, 9}));
    EXPECT_FALSE(refusing.HasWindow());
    EXPECT_TRUE(refusing.log().empty());
}

TEST_F(KWinCreate, ARefusedMainWindowIsGoneAndEndsTheLoopWithCodeZero) {
    // The exit code is set to 4 and the queue is drained so that any reset to 0 and any Quit
    // message can only come from the refused Create.
    ZvExit(4);
    Message message;
    while (system->peekMessage(message, PeekMode::Remove)) {
    }
    const int handles = KWin0::LiveHandles();
    for (const bool libraryStage : {true, false}) {
        ProbeWindow top(WindowKind::Main);
        (libraryStage ? top.cancelLibraryCreate : top.cancelAppCreate) = true;
        EXPECT_FALSE(top.Create(nullptr, 0, {0, 0, 99, 99}));
        EXPECT_FALSE(top.HasWindow());
        // Neither refusal leaves a handle behind, even one refused after its library stage had
        // already run.
        EXPECT_EQ(KWin0::LiveHandles(), handles);
        // A refused main window sets the exit code back to 0 and posts Quit, which ends the
        // message loop.
        EXPECT_EQ(ZvExitCode(), 0);
        ASSERT_TRUE(system->peekMessage(message, PeekMode::Remove));
        EXPECT_EQ(message.id, msg::Quit);
        // The application stage never runs after a refusal.
        EXPECT_EQ(top.linesOf("AfterCreateApp").size(), libraryStage ? 0u : 1u);
    }
}

TEST_F(KWinCreate, ARefusedChildLeavesItsParentAndTheLoopAlone) {
    ProbeWindow top(WindowKind::Main);
    ASSERT_TRUE(top.Create(nullptr, 0, {0, 0, 99, 99}));
    ProbeWindow child;
    child.cancelAppCreate = true;
    // A refused child is taken out of the parent's list again and loses its parent link.
    EXPECT_FALSE(child.Create(&top, 3, {0, 0, 9, 9}));
    EXPECT_EQ(top.ChildCount(), 0);
    EXPECT_EQ(child.Parent(), nullptr);
    Message message;
    // The queue is peeked with Keep, so nothing is removed; the check only asserts that no Quit is
    // waiting at the front.
    EXPECT_FALSE(system->peekMessage(message, PeekMode::Keep) && message.id == msg::Quit);
}

TEST_F(KWinCreate, FailuresWriteTheirErrorLogLines) {
    struct Unnamed : ProbeWindow {
        const char* WindowClassName() const override { return ""; }
    };
    {
        ErrorLogWatch watch;
        Unnamed window;
        window.SetKind(WindowKind::Main);
        // Create fails for this subclass, and exactly one error line goes to the log.
        EXPECT_FALSE(window.Create(nullptr, 0, {0, 0, 9, 9}));
        EXPECT_EQ(watch.newLines(), 1);
        // This line carries a different code from the orphan case below, so a watcher can tell the
        // two failures apart.
        EXPECT_TRUE(watch.wrote("ERR:4097:kwin0:"));
    }
    {
        // A child needs a parent window.
        ErrorLogWatch watch;
        ProbeWindow orphan;
        EXPECT_FALSE(orphan.Create(nullptr, 1, {0, 0, 9, 9}));
        EXPECT_EQ(watch.newLines(), 1);
        EXPECT_TRUE(watch.wrote("ERR:4096:kwin0:"));
    }
}

TEST_F(KWinCreate, CountersFollowObjectsAndTheirWindows) {
    // The object count moves when objects are constructed and destroyed, while the handle count
    // moves only with their windows.
    const int objects = KWin0::LiveObjects();
    const int handles = KWin0::LiveHandles();
    {
        ProbeWindow top(WindowKind::Main);
        ProbeWindow child;
        // Constructing the two objects raises the object count by 2 but leaves the handle count
        // unchanged until Create.
        EXPECT_EQ(KWin0::LiveObjects(), objects + 2);
        EXPECT_EQ(KWin0::LiveHandles(), handles);
        ASSERT_TRUE(top.Create(nullptr, 0, {0, 0, 99, 99}));
        ASSERT_TRUE(child.Create(&top, 1, {0, 0, 9, 9}));
        EXPECT_EQ(KWin0::LiveHandles(), handles + 2);

        // Destroying the parent's window takes the child's with it; both
        // objects stay and hear of it.
        EXPECT_TRUE(top.Destroy());
        EXPECT_EQ(KWin0::LiveHandles(), handles);
        EXPECT_FALSE(child.HasWindow());
        EXPECT_EQ(child.linesOf("OnDestroyed").size(), 1u);
        EXPECT_EQ(KWin0::LiveObjects(), objects + 2);
        // Every operation without a window does nothing.
        EXPECT_FALSE(child.Show(ShowCommand::Show));
        EXPECT_FALSE(child.MoveTo(1, 1));
        EXPECT_FALSE(child.Close());
        EXPECT_EQ(child.Send(msg::Command), 0);
        EXPECT_TRUE(child.GetClientRect().IsEmpty());
    }
    // Leaving the block destroys both objects, and the object count returns to where it began.
    EXPECT_EQ(KWin0::LiveObjects(), objects);
}

TEST_F(KWinCreate, DeletingAnObjectDestroysItsWindowAndLeavesEveryList) {
    const int handles = KWin0::LiveHandles();
    ProbeWindow top(WindowKind::Main);
    top.SetOption(win_option::KeepsChildList, true);
    ASSERT_TRUE(top.Create(nullptr, 0, {0, 0, 99, 99}));
    auto first = std::make_unique<ProbeWindow>();
    auto popup = std::make_unique<ProbeWindow>(WindowKind::Popup);
    auto second = std::make_unique<ProbeWindow>();
    ASSERT_TRUE(first->Create(&top, 1, {0, 0, 9, 9}));
    ASSERT_TRUE(popup->Create(&top, 2, {0, 0, 9, 9}));
    ASSERT_TRUE(second->Create(&top, 3, {0, 0, 9, 9}));
    // The popup takes a place in the child list like the other two, so the list holds 3.
    ASSERT_EQ(top.ChildCount(), 3);
    // ChildAt counts from 1 here: the popup, second of the three, sits at index 2.
    EXPECT_EQ(top.ChildAt(2), popup.get());

    const WindowHandle window = first->Handle();
    // Deleting the first object destroys its window and removes it from the list, so the popup
    // moves down to index 1.
    first.reset();
    EXPECT_FALSE(system->isWindow(window));
    EXPECT_EQ(top.ChildCount(), 2);
    EXPECT_EQ(top.ChildAt(1), popup.get());
    // The three handles still live are those of top, the popup and the second child.
    EXPECT_EQ(KWin0::LiveHandles(), handles + 3);
}

TEST_F(KWinCreate, ChildrenForgetAParentObjectThatGoesFirst) {
    auto top = std::make_unique<ProbeWindow>(WindowKind::Main);
    ASSERT_TRUE(top->Create(nullptr, 0, {0, 0, 99, 99}));
    ProbeWindow child;
    ProbeWindow ownedMain(WindowKind::Main);
    ASSERT_TRUE(child.Create(top.get(), 1, {0, 0, 9, 9}));
    ASSERT_TRUE(ownedMain.Create(top.get(), 2, {0, 0, 9, 9}));
    // Only the plain child is on the parent's list; the Main-kind window created under top is not
    // counted.
    EXPECT_EQ(top->ChildCount(), 1);
    // Deleting the parent object first clears the parent link of both, and it takes the plain
    // child's window with it.
    top.reset();
    EXPECT_EQ(child.Parent(), nullptr);
    EXPECT_EQ(ownedMain.Parent(), nullptr);
    EXPECT_FALSE(child.HasWindow());
    // The Main-kind window keeps its window after the parent is gone.
    EXPECT_TRUE(ownedMain.HasWindow());
}

TEST_F(KWinCreate, TheGivenRectangleOrTheRequestedOneOrTheParentsForAnAnchoredChild) {
    ProbeWindow top(WindowKind::Main);
    ASSERT_TRUE(top.Create(nullptr, 0, {0, 0, 199, 99}));
    // Setting kind 1 makes Create take the rectangle it is given, even an
    // empty one; a window that sizes itself turns that off.
    struct SizesItself : ProbeWindow {
        SizesItself() { SetOption(win_option::UsesGivenRect, false); }
        void BeforeCreateHook() override { SetRequestedRect({5, 6, 54, 35}); }
    } sized;
    // The window turns off UsesGivenRect and sets its own requested rectangle in the before-create
    // hook, so the empty rectangle passed in is ignored.
    ASSERT_TRUE(sized.Create(&top, 1, KRect{}));
    EXPECT_EQ(KRect::FromRect(system->rectInParent(sized.Handle())), (KRect{5, 6, 54, 35}));

    ProbeWindow anchored;
    anchored.SetAnchors(anchor::RightFollowsRight | anchor::BottomFollowsBottom);
    // A child anchored right-to-right and bottom-to-bottom and given an empty rectangle takes the
    // parent's whole client area, {0,0,199,99}.
    ASSERT_TRUE(anchored.Create(&top, 2, KRect{}));
    EXPECT_EQ(KRect::FromRect(system->rectInParent(anchored.Handle())), (KRect{0, 0, 199, 99}));
}

TEST_F(KWinCreate, TheTitleSetBeforeCreationIsTheWindowsTitle) {
    ProbeWindow top(WindowKind::Main);
    // The title is stored before any window exists and used at creation; a title set later goes
    // straight to the live window.
    top.SetTitle(KStr::Utf8("Ångström"));
    ASSERT_TRUE(top.Create(nullptr, 0, {0, 0, 99, 99}));
    EXPECT_EQ(screen->windowTitle(top.Handle()), "Ångström");
    top.SetTitle("Next");
    EXPECT_EQ(screen->windowTitle(top.Handle()), "Next");
}

TEST_F(KWinCreate, EveryLevelReportsItsLevelId) {
    struct Level0 : KWin0 {};
    struct Level1 : KWin1 {};
    struct Level2 : KWin2 {};
    struct Level3 : KWin3 {};
    struct Level4 : KWin4 {};
    // Each framework level reports its own id, one higher than the level below, and ProbeWindow
    // reports a separate id of its own.
    EXPECT_EQ(Level0().GetLevel(), 256);
    EXPECT_EQ(Level1().GetLevel(), 257);
    EXPECT_EQ(Level2().GetLevel(), 258);
    EXPECT_EQ(Level3().GetLevel(), 259);
    EXPECT_EQ(Level4().GetLevel(), 260);
    EXPECT_EQ(ProbeWindow().GetLevel(), 512);
}

} // namespace
} // namespace quill::test
