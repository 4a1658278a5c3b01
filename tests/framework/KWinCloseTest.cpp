// Closing windows: by the user and by command, with close queries that
// refuse, per window kind.
#include "FrameworkFixture.h"
#include "ProbeWindow.h"

#include "framework/MessageLoop.h"

namespace quill::test {
namespace {

// Each test here builds its windows inside the fixture's framework and drives the close either
// through the screen, as a user would, or through a message or call, then checks visibility and
// the query log.
class KWinClose : public FrameworkTest {};

TEST_F(KWinClose, ACancelledCloseOfAModalMainWindowLeavesItVisible) {
    ProbeWindow window(WindowKind::ModalMain);
    ASSERT_TRUE(window.Create(nullptr, 0, {0, 0, 99, 99}));
    window.Show(ShowCommand::ShowNormal);
    window.cancelClose = true;
    // A close requested through the screen still goes through the close query, so the refusal set
    // just above keeps the window up.
    screen->requestClose(window.Handle());
    pump();
    // Exactly one query was made, and its refusal left both the object's own state and the
    // screen's view of the window visible.
    EXPECT_EQ(window.linesOf("OnCloseQuery").size(), 1u);
    EXPECT_TRUE(window.IsVisible());
    EXPECT_TRUE(screen->isWindowVisible(window.Handle()));

    // With the refusal cleared, the same request now goes through and hides the window.
    window.cancelClose = false;
    screen->requestClose(window.Handle());
    pump();
    EXPECT_FALSE(window.IsVisible());
    // Closing hides; the window is still there to be shown again.
    EXPECT_TRUE(window.HasWindow());
}

TEST_F(KWinClose, TheAnswerToTheCloseMessageSaysWhetherItWentThrough) {
    // The same rule is checked for all three kinds, and the kind is streamed into any failure
    // message to tell them apart.
    for (const WindowKind kind : {WindowKind::Main, WindowKind::ModalMain, WindowKind::Dialog}) {
        ProbeWindow window(kind);
        ASSERT_TRUE(window.Create(nullptr, 0, {0, 0, 99, 99}));
        window.Show(ShowCommand::ShowNormal);
        window.cancelClose = true;
        // A refused close answers 0 and an accepted one answers 1, so the sender can tell whether
        // the window went.
        EXPECT_EQ(window.Send(msg::Close), 0) << int(kind);
        window.cancelClose = false;
        EXPECT_EQ(window.Send(msg::Close), 1) << int(kind);
        EXPECT_FALSE(window.IsVisible());
    }
}

// The child has id 7, which is why the application trace reads Close(7).
TEST_F(KWinClose, CloseByCommandIsTracedAndEndsTheModalRunWithResultZero) {
    ProbeWindow top(WindowKind::Main);
    ASSERT_TRUE(top.Create(nullptr, 0, {0, 0, 99, 99}));
    ProbeWindow child;
    ASSERT_TRUE(child.Create(&top, 7, {0, 0, 9, 9}));
    child.SetResult(9);
    // Closing by command puts a result of 0 in place of the 9 set above, so the modal result shows
    // that the window was closed rather than answered.
    EXPECT_TRUE(child.Close());
    EXPECT_EQ(AppTraceText().ToUtf8(), "Close(7):");
    EXPECT_FALSE(child.IsVisible());
    EXPECT_EQ(child.GetModalResult(), 0);
}

TEST_F(KWinClose, ClosingAMainWindowEndsTheRunsOfItsChildren) {
    ProbeWindow top(WindowKind::Main);
    top.SetOption(win_option::KeepsChildList, true);
    ASSERT_TRUE(top.Create(nullptr, 0, {0, 0, 99, 99}));
    ProbeWindow dialog(WindowKind::Dialog);
    dialog.SetOption(win_option::KeepsChildList, true);
    ASSERT_TRUE(dialog.Create(&top, 5, {10, 10, 59, 59}));
    top.Show(ShowCommand::ShowNormal);
    dialog.Show(ShowCommand::ShowNormal);
    // The scripted step runs while the dialog's modal run is going and posts a close to the main
    // window, not to the dialog.
    script({[&] { top.Post(msg::Close); }});
    // The run returns only because the main window's close ends the runs of its children; the
    // dialog gets no close query of its own.
    dialog.RunModal();
    EXPECT_FALSE(top.IsVisible());
    // The dialog's run ended with the main window's close, not its own.
    EXPECT_TRUE(dialog.linesOf("OnCloseQuery").empty());
}

TEST_F(KWinClose, DestroyingAWindowEndsItsModalRun) {
    ProbeWindow dialog(WindowKind::Dialog);
    ASSERT_TRUE(dialog.Create(nullptr, 0, {10, 10, 59, 59}));
    dialog.Show(ShowCommand::ShowNormal);
    dialog.SetResult(4);
    // Destroying the window from inside the run ends it with the result set before, 4, rather than
    // 0 as a close by command gives.
    script({[&] { dialog.Destroy(); }});
    EXPECT_EQ(dialog.RunModal(), 4);
    // Unlike a close, a destroy leaves the object without a window.
    EXPECT_FALSE(dialog.HasWindow());
}

} // namespace
} // namespace quill::test
