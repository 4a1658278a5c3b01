// The application object and the message loop: how the program ends, the
// top-level list, nested modal runs and the loop's helpers.
#include "FrameworkFixture.h"
#include "ProbeWindow.h"

#include "base/AppName.h"
#include "framework/KForm.h"
#include "framework/KWinApp.h"
#include "framework/MessageLoop.h"
#include "framework/TopWindows.h"

#include <unistd.h>

namespace quill::test {
namespace {

using Lines = std::vector<std::string>;

// A window that lives in the top-level list and writes to a log that
// outlives it.
class TopProbe : public ProbeWindow {
public:
    explicit TopProbe(Lines* log, WindowKind kind = WindowKind::Main) : ProbeWindow(kind, log) {}
    // The log belongs to the test, so this line can be checked after the window has been deleted.
    ~TopProbe() override { log().push_back(name + " deleted"); }
};

class KWinAppRun : public FrameworkTest {
protected:
    // Puts a new window in the top-level list. The list then owns the window: the exit below
    // deletes it, and the object count returns to the baseline.
    TopProbe* addTop(Lines& log, const std::string& name, const KRect& rect) {
        auto* window = new TopProbe(&log);
        window->name = name;
        window->SetRequestedRect(rect);
        EXPECT_EQ(AddTopWindow(nullptr, 0, window), window);
        return window;
    }
};

TEST_F(KWinAppRun, ZvExitEndsTheLoopWithItsCodeAndEveryTopWindowGoes) {
    Lines log;
    const int objects = KWin0::LiveObjects();
    const int handles = KWin0::LiveHandles();
    TopProbe* first = addTop(log, "first", {0, 0, 99, 99});
    addTop(log, "second", {200, 0, 299, 99});
    first->Show(ShowCommand::ShowNormal);
    EXPECT_EQ(TopWindowCount(), 2);
    EXPECT_EQ(first->linesOf("OnParentCreated").size(), 2u);

    // The step runs when the loop first waits, so the exit code comes from inside the run.
    script({[] { ZvExit(3); }});
    KWinApp app;
    EXPECT_EQ(app.Run(), 3);
    EXPECT_EQ(app.ExitCode(), 3);
    EXPECT_EQ(TopWindowCount(), 0);
    EXPECT_EQ(KWin0::LiveObjects(), objects);
    EXPECT_EQ(KWin0::LiveHandles(), handles);
    // The visible window was closed before it was destroyed; the hidden one
    // was only destroyed.
    const auto index = [&](const std::string& line) {
        return std::find(log.begin(), log.end(), line) - log.begin();
    };
    EXPECT_LT(index("OnCloseQuery"), index("first deleted"));
    // Only the visible window was asked whether it may close.
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnCloseQuery"), 1);
    EXPECT_LT(index("first deleted"), index("second deleted"));
    // After the run, the stored exit code reads 0 again.
    EXPECT_EQ(ZvExitCode(), 0);
}

TEST_F(KWinAppRun, ClosingTheLastVisibleMainWindowEndsTheLoopWithZero) {
    Lines log;
    TopProbe* first = addTop(log, "first", {0, 0, 99, 99});
    TopProbe* second = addTop(log, "second", {200, 0, 299, 99});
    first->Show(ShowCommand::ShowNormal);
    second->Show(ShowCommand::ShowNormal);
    bool secondClosedFirst = false;
    script({[&] { screen->requestClose(second->Handle()); },
            [&] {
                // One main window is still up: the loop goes on.
                secondClosedFirst = !second->IsVisible() && IsLoopRunning();
                screen->requestClose(first->Handle());
            }});
    KWinApp app;
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(secondClosedFirst);
    EXPECT_EQ(TopWindowCount(), 0);
}

TEST_F(KWinAppRun, AllTopWindowsHiddenOnlyWhileTheLoopRuns) {
    // Outside the loop the answer is false, even though no top window exists.
    EXPECT_FALSE(AllTopWindowsHidden());
    bool hiddenInLoop = false;
    script({[&] {
        hiddenInLoop = AllTopWindowsHidden();
        ZvExitLoop();
    }});
    KWinApp app;
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(hiddenInLoop);
    EXPECT_FALSE(IsLoopRunning());
}

// A dialog shown by a form: kind 3, modal, its result set by a command.
class ModalProbe : public ProbeWindow {
public:
    ModalProbe() : ProbeWindow(WindowKind::Dialog) {
        SetOption(win_option::Modal, true);
        SetOption(win_option::KeepsChildList, true);
        SetRequestedRect({50, 50, 149, 119});
    }
    void OnCommand(int id, int code) override {
        ProbeWindow::OnCommand(id, code);
        if (id >= 1 && id <= 5 && code == 1)
            EndModal(id);
    }
};

TEST_F(KWinAppRun, AQuitInsideNestedModalRunsEndsThemAllAndTheLoop) {
    Lines log;
    TopProbe* main = addTop(log, "main", {0, 0, 299, 199});
    main->Show(ShowCommand::ShowNormal);
    Lines order;
    ModalProbe* outerDialog = nullptr;
    // Command 100 opens the outer modal dialog. Its command 200 opens an inner one inside the
    // outer run, so two modal runs are nested inside the application's loop.
    main->onCommand = [&](ProbeWindow& self, int id, int) {
        if (id != 100)
            return;
        KForm<ModalProbe> outer;
        ASSERT_TRUE(outer.CreateWindow(static_cast<KWin*>(&self), 21005));
        outerDialog = outer.Get();
        outer.Get()->onCommand = [&](ProbeWindow& dialog, int innerId, int) {
            if (innerId != 200)
                return;
            KForm<ModalProbe> inner;
            ASSERT_TRUE(inner.CreateWindow(static_cast<KWin*>(&dialog), 21006));
            order.push_back("inner result " + std::to_string(inner.Show()));
        };
        order.push_back("outer result " + std::to_string(outer.Show()));
    };
    // Each step is taken by whichever loop is waiting at the time: the application's loop, then
    // the outer run, then the inner run, where the quit is posted.
    script({[&] { main->Post(msg::Command, packCommand(100, 0)); },
            [&] { outerDialog->Post(msg::Command, packCommand(200, 0)); }, [&] { ZvExit(5); }});
    KWinApp app;
    const int code = app.Run();
    order.push_back("run " + std::to_string(code));
    // The quit ends the inner run first, then the outer one, each with 0, and the loop then ends
    // with code 5.
    EXPECT_EQ(order, (Lines{"inner result 0", "outer result 0", "run 5"}));
    EXPECT_EQ(TopWindowCount(), 0);
}

TEST_F(KWinAppRun, AQuitBeforeTheLoopEndsItAtOnce) {
    // A modal run before the loop starts (a start-up dialog) that a quit
    // ends hands the quit on to the loop.
    ModalProbe dialog;
    ASSERT_TRUE(dialog.Create(nullptr, 0, {0, 0, 49, 49}));
    dialog.Show(ShowCommand::ShowNormal);
    script({[] { ZvExit(-5); }});
    // The quit ends this modal run and is kept for the loop, so Run returns -5 without waiting for
    // another step.
    dialog.RunModal();
    KWinApp app;
    EXPECT_EQ(app.Run(), -5);
}

TEST_F(KWinAppRun, PumpWaitingMessagesHandlesWhatWaitsAndLeavesTheQuit) {
    ProbeWindow window(WindowKind::Main);
    ASSERT_TRUE(window.Create(nullptr, 0, {0, 0, 99, 99}));
    window.Post(msg::Command, packCommand(7, 1));
    // A quit posted between two commands must not stop the pump from handling the command after
    // it.
    ZvExitLoop();
    window.Post(msg::Command, packCommand(8, 1));
    PumpWaitingMessages();
    EXPECT_EQ(window.linesOf("OnCommand"), (Lines{"OnCommand 7 1", "OnCommand 8 1"}));
    Message message;
    // The quit is still waiting in the queue afterwards.
    ASSERT_TRUE(system->peekMessage(message, PeekMode::Remove));
    EXPECT_EQ(message.id, msg::Quit);
}

TEST_F(KWinAppRun, CommandsAndTimersReachTheirHooks) {
    ProbeWindow window(WindowKind::Main);
    ASSERT_TRUE(window.Create(nullptr, 0, {0, 0, 99, 99}));
    ProbeWindow button;
    ASSERT_TRUE(button.Create(&window, 12, {0, 0, 9, 9}));
    // The command reaches the window without a pump, so sending delivers it before returning.
    button.SendCommand(&window, 12, 3);
    EXPECT_EQ(window.linesOf("OnCommand"), (Lines{"OnCommand 12 3"}));

    int ticks = 0;
    // On the third tick the hook stops the timer and ends the loop, so the log holds exactly three
    // ticks.
    window.onTimer = [&](ProbeWindow& self, uintptr_t id) {
        if (++ticks == 3) {
            self.KillTimer(id);
            ZvExitLoop();
        }
    };
    ASSERT_TRUE(window.SetTimer(4, 100));
    KWinApp app;
    app.Run();
    EXPECT_EQ(window.linesOf("OnTimer"), (Lines{"OnTimer 4", "OnTimer 4", "OnTimer 4"}));
}

TEST_F(KWinAppRun, TheAppWindowCarriesThePropertyNamedAfterTheProgram) {
    ProbeWindow window(WindowKind::Main);
    ASSERT_TRUE(window.Create(nullptr, 0, {0, 0, 99, 99}));
    // The process id makes the property name unique to this run.
    const std::string name = "QuillFrameworkTest" + std::to_string(getpid());
    SetAppName(KStr(name.c_str()));
    SetAppWindow(&window);
    EXPECT_EQ(AppWindow(), &window);
    EXPECT_EQ(system->property(window.Handle(), name), kAppWindowPropertyValue);
}

TEST_F(KWinAppRun, TheExitCallbackIsCalledWhenAsked) {
    // The counter is static because the callback lambda captures nothing. It is reset so that a
    // repeated run starts from zero.
    static int calls = 0;
    calls = 0;
    // Called before any callback is set; the final count of 1 shows this call did nothing.
    CallExitCallback();
    SetExitCallback([] { ++calls; });
    CallExitCallback();
    EXPECT_EQ(calls, 1);
}

TEST(KApp, TheBaseObjectRunsNothingAndAnswersItsExitCode) {
    // The test subclass sets only the exit code, so Run returning 6 shows that the base class runs
    // no loop.
    struct App : KApp {
        App() { exitCode_ = 6; }
    } app;
    app.Initialise();
    app.CreateWindows();
    EXPECT_EQ(app.Run(), 6);
    EXPECT_FALSE(app.Query());
}

} // namespace
} // namespace quill::test
