// Forms: creating the window an object describes, modeless and modal show,
// the modal result and who deletes the window.
#include "FrameworkFixture.h"
#include "ProbeWindow.h"

#include "framework/KForm.h"
#include "framework/TopWindows.h"

namespace quill::test {
namespace {

// A modal dialog that ends its run with the command id when a command with id 1 to 5 arrives with
// code 1.
class DialogProbe : public ProbeWindow {
public:
    DialogProbe() : ProbeWindow(WindowKind::Dialog) {
        SetOption(win_option::Modal, true);
        SetOption(win_option::KeepsChildList, true);
        SetRequestedRect({40, 40, 199, 139});
    }
    void OnCommand(int id, int code) override {
        ProbeWindow::OnCommand(id, code);
        if (id >= 1 && id <= 5 && code == 1)
            EndModal(id);
    }
};

// A main window that asks to be shown maximised, which lets the modeless test check IsZoomed.
class MainProbe : public ProbeWindow {
public:
    MainProbe() : ProbeWindow(WindowKind::Main) {
        SetRequestedRect({0, 0, 399, 299});
        SetShowCommand(ShowCommand::Maximise);
    }
};

class RefusingProbe : public ProbeWindow {
public:
    // With this flag set, creation fails: CreateWindow returns false for this probe.
    RefusingProbe() : ProbeWindow(WindowKind::Main) { cancelLibraryCreate = true; }
};

class KFormTest : public FrameworkTest {
protected:
    // Every test gets a created, shown main window with a child list, to serve as the dialogs'
    // parent.
    KFormTest() : main(WindowKind::Main) {
        main.SetOption(win_option::KeepsChildList, true);
        EXPECT_TRUE(main.Create(nullptr, 0, {0, 0, 399, 299}));
        main.Show(ShowCommand::ShowNormal);
        // Handles the creation and show messages before the test begins.
        pump();
    }
    ProbeWindow main;
};

TEST_F(KFormTest, AModalFormReturnsTheResultOfItsRun) {
    // Baseline for the number of window objects alive, used to prove that the form deletes its
    // dialog.
    const int objects = KWin0::LiveObjects();
    int result = -1;
    bool parentDisabledDuringRun = false;
    bool listedDuringRun = false;
    {
        KForm<DialogProbe> form;
        ASSERT_TRUE(form.CreateWindow(&main, 21005));
        DialogProbe* dialog = form.Get();
        EXPECT_EQ(dialog->Id(), 21005);
        EXPECT_EQ(TopWindowCount(), 1);
        EXPECT_EQ(KWin0::LiveObjects(), objects + 1);
        // The step runs inside form.Show, when the modal loop would otherwise wait for input.
        script({[&] {
            parentDisabledDuringRun = !main.IsEnabled();
            listedDuringRun = main.ChildById(21005) == dialog;
            // The dialog's second button reports a click.
            dialog->Post(msg::Command, packCommand(2, 1));
        }});
        result = form.Show();
        EXPECT_FALSE(dialog->IsVisible());
        EXPECT_TRUE(main.IsEnabled());
        // After the run, the dialog is gone from the parent's child list, yet it still names main
        // as its parent.
        EXPECT_EQ(main.ChildById(21005), nullptr);
        EXPECT_EQ(dialog->Parent(), &main);
    }
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(parentDisabledDuringRun);
    EXPECT_TRUE(listedDuringRun);
    // The form took its modal window with it.
    EXPECT_EQ(TopWindowCount(), 0);
    EXPECT_EQ(KWin0::LiveObjects(), objects);
}

TEST_F(KFormTest, ClosingAModalWindowEndsItsRunWithZero) {
    KForm<DialogProbe> form;
    ASSERT_TRUE(form.CreateWindow(&main, 1));
    // The result set beforehand is overridden: a close request ends the run with 0.
    form.Get()->SetResult(3);
    script({[&] { screen->requestClose(form.Get()->Handle()); }});
    EXPECT_EQ(form.Show(), 0);
}

TEST_F(KFormTest, AModalFormCanBeShownAgain) {
    KForm<DialogProbe> form;
    ASSERT_TRUE(form.CreateWindow(&main, 1));
    // The same dialog window is shown twice, and each run returns its own command id.
    for (const int id : {4, 5}) {
        script({[&form, id] { form.Get()->Post(msg::Command, packCommand(id, 1)); }});
        EXPECT_EQ(form.Show(), id);
    }
}

TEST_F(KFormTest, AModelessWindowIsShownWithItsShowCommandAndOutlivesItsForm) {
    MainProbe* window = nullptr;
    {
        KForm<MainProbe> form;
        ASSERT_TRUE(form.CreateWindow(nullptr, 0));
        window = form.Get();
        EXPECT_EQ(form.Show(), 0);
        EXPECT_TRUE(window->IsVisible());
        EXPECT_TRUE(window->IsZoomed());
    }
    // The form has gone, but the top-level list still holds the window and its handle.
    ASSERT_EQ(TopWindowCount(), 1);
    EXPECT_EQ(TopWindowAt(1), window);
    EXPECT_TRUE(window->HasWindow());
}

TEST_F(KFormTest, AFormKeepsAWindowThatCouldNotBeCreated) {
    const int objects = KWin0::LiveObjects();
    {
        KForm<RefusingProbe> form;
        // Creation fails, yet the form still holds the object. Show then returns 0 without listing
        // a top window.
        EXPECT_FALSE(form.CreateWindow(nullptr, 0));
        EXPECT_NE(form.Get(), nullptr);
        EXPECT_EQ(form.Show(), 0);
        EXPECT_EQ(TopWindowCount(), 0);
    }
    // The object count returns to the baseline, so the form deleted the object that failed.
    EXPECT_EQ(KWin0::LiveObjects(), objects);
}

TEST_F(KFormTest, AFormCanShowAnObjectMadeElsewhere) {
    // The form adopts the given object instead of making its own.
    auto* window = new MainProbe;
    window->name = "given";
    KForm<MainProbe> form(window);
    ASSERT_TRUE(form.CreateWindow(nullptr, 0));
    EXPECT_EQ(form.Get(), window);
}

} // namespace
} // namespace quill::test
