// The rest of a window's life: size kinds, enabling, message hooks, owner
// groups, pop-up placement and activation.
#include "FrameworkFixture.h"
#include "ProbeWindow.h"

#include "framework/KMessageHook.h"
#include "framework/KOwnerGroup.h"

#include <algorithm>

namespace quill::test {
namespace {

using Lines = std::vector<std::string>;

class KWinState : public FrameworkTest {
protected:
    // Each test starts from a shown main window whose rectangle runs from (100,100) to (399,299),
    // corners inclusive. Its log is emptied by forget() so that lines from creating and showing it
    // never reach the assertions.
    KWinState() : top(WindowKind::Main) {
        top.SetOption(win_option::KeepsChildList, true);
        EXPECT_TRUE(top.Create(nullptr, 0, {100, 100, 399, 299}));
        top.Show(ShowCommand::ShowNormal);
        pump();
        top.forget();
    }
    ProbeWindow top;
};

TEST_F(KWinState, SizeReportsTellARestoreAfterMaximisingFromANormalSize) {
    top.Show(ShowCommand::Maximise);
    top.Show(ShowCommand::Restore);
    top.Show(ShowCommand::Minimise);
    top.Show(ShowCommand::Restore);
    pump();
    // The window system reports a maximise or restore that moves the window
    // twice (once for the new rectangle, once for the new state); what
    // counts here is the kind each change is reported with.
    Lines kinds = top.linesOf("OnSized");
    // std::unique drops only consecutive repeats, so each change's double report collapses to one
    // line. The four expected kinds then line up with the four commands in order; the restore
    // after maximising reports 1, where the restore after minimising reports 0.
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    EXPECT_EQ(kinds, (Lines{"OnSized 3", "OnSized 1", "OnSized 2", "OnSized 0"}));
}

TEST_F(KWinState, SizesAreNotReportedWhenTheWindowDoesNotAskForThem) {
    top.SetState(win_state::ReportsSize, false);
    // SetSize(200, 100) still resizes. The client rectangle comes back with inclusive corners, so
    // its far corner is (199, 99).
    top.SetSize(200, 100);
    EXPECT_TRUE(top.linesOf("OnSized").empty());
    EXPECT_EQ(top.GetClientRect(), (KRect{0, 0, 199, 99}));
}

TEST_F(KWinState, EnableReachesEveryChildAndTellsEachWindow) {
    ProbeWindow child;
    ASSERT_TRUE(child.Create(&top, 1, {0, 0, 9, 9}));
    top.Enable(false);
    EXPECT_FALSE(top.IsEnabled());
    EXPECT_FALSE(child.IsEnabled());
    // Each window gets exactly one notice for the one change, the child as well as the window that
    // was disabled.
    EXPECT_EQ(child.linesOf("OnDisabled").size(), 1u);
    EXPECT_EQ(top.linesOf("OnDisabled").size(), 1u);
    top.Enable(true);
    EXPECT_TRUE(child.IsEnabled());
    EXPECT_EQ(child.linesOf("OnEnabled").size(), 1u);
}

TEST_F(KWinState, AMessageHookAnswersBeforeTheLevelsAndMayLeaveWhileItRuns) {
    struct Hook : KMessageHook {
        int seen = 0;
        bool leaves = false;
        bool HandleMessage(KWin0& window, const KMessage& message, intptr_t& result) override {
            if (message.id != msg::Command)
                return false;
            ++seen;
            if (leaves)
                window.RemoveMessageHook(this);
            result = 42;
            return true;
        }
    } first, second;
    top.AddMessageHook(&first);
    top.AddMessageHook(&second);
    // Dispatch asks the newest hook first. A hook returning true ends dispatch, and the result it
    // set becomes what Send returns.
    EXPECT_EQ(top.Send(msg::Command, packCommand(5, 0)), 42);
    // The newest hook answered; the levels never heard of it.
    EXPECT_EQ(second.seen, 1);
    EXPECT_EQ(first.seen, 0);
    EXPECT_TRUE(top.linesOf("OnCommand").empty());

    second.leaves = true;
    // The first of these sends reaches second, which removes itself while running and still
    // answers. The next send finds only first. Removing first then lets the fourth send through to
    // OnCommand.
    top.Send(msg::Command, packCommand(5, 0));
    top.Send(msg::Command, packCommand(5, 0));
    EXPECT_EQ(second.seen, 2);
    EXPECT_EQ(first.seen, 1);
    top.RemoveMessageHook(&first);
    top.Send(msg::Command, packCommand(5, 0));
    EXPECT_EQ(top.linesOf("OnCommand"), (Lines{"OnCommand 5 0"}));
}

TEST_F(KWinState, AWindowInAnOwnerGroupReportsItsFocusToTheGroupsHost) {
    ProbeWindow host(WindowKind::Child);
    host.SetOption(win_option::KeepsChildList, true);
    ASSERT_TRUE(host.Create(&top, 1, {0, 0, 99, 99}));
    ProbeWindow member;
    ASSERT_TRUE(member.Create(&top, 2, {120, 0, 159, 39}));
    {
        KOwnerGroup group(&host);
        member.SetOwnerGroup(&group);
        EXPECT_EQ(group.Windows().Count(), 1);
        // Membership in the group sends reports to the group's host, so the focus id 2 lands on
        // host rather than on the parent, top.
        EXPECT_EQ(member.ReportTarget(), &host);
        ASSERT_TRUE(member.SetFocus());
        EXPECT_EQ(host.FocusedChildId(), 2);
        EXPECT_EQ(top.FocusedChildId(), 0);

        member.SetFlag(win_flag::ReportsToParent, true);
        // The ReportsToParent flag wins over the group.
        EXPECT_EQ(member.ReportTarget(), &top);
    }
    // The group is gone: the window forgot it.
    EXPECT_EQ(member.OwnerGroup(), nullptr);
}

TEST_F(KWinState, APopupIsPlacedRelativeToItsParentsPosition) {
    ProbeWindow popup(WindowKind::Popup);
    ASSERT_TRUE(popup.Create(&top, 1, {0, 0, 9, 9}));
    popup.SetRect({10, 20, 59, 39});
    // A popup's rectangle is taken relative to the parent's window origin (100,100) and keeps
    // inclusive corners. A width of 50 from x=10 gives 110 to 159.
    EXPECT_EQ(popup.GetWindowRect(), (KRect{110, 120, 159, 139}));
    popup.MoveTo(30, 40);
    EXPECT_EQ(popup.GetWindowRect(), (KRect{130, 140, 179, 159}));
    popup.SetSize(10, 5);
    // SetSize keeps the top-left at (130,140). A 10 by 5 size then ends at 130+10-1 and 140+5-1.
    EXPECT_EQ(popup.GetWindowRect(), (KRect{130, 140, 139, 144}));
}

TEST_F(KWinState, ActivationGivesTheFocusBackToTheChildThatHadIt) {
    ProbeWindow child;
    ASSERT_TRUE(child.Create(&top, 3, {0, 0, 9, 9}));
    ASSERT_TRUE(child.SetFocus());
    ProbeWindow other(WindowKind::Main);
    ASSERT_TRUE(other.Create(nullptr, 0, {500, 100, 599, 199}));
    other.Show(ShowCommand::ShowNormal);
    pump();
    EXPECT_FALSE(child.HasFocus());
    // Giving focus to top's own handle, not to the child, is enough: activation hands it on to
    // child 3.
    screen->giveFocus(top.Handle());
    pump();
    EXPECT_TRUE(child.HasFocus());
}

TEST_F(KWinState, ThePlacementOfATopLevelWindowRoundTrips) {
    Placement placement;
    ASSERT_TRUE(top.GetPlacement(placement));
    // Placement uses exclusive far corners, one more than the window rectangle's inclusive (399,
    // 299).
    EXPECT_EQ(placement.normalRect, (Rect{100, 100, 400, 300}));
    placement.normalRect = {50, 60, 250, 160};
    placement.state = ShowState::Maximised;
    ASSERT_TRUE(top.SetPlacement(placement));
    EXPECT_TRUE(top.IsZoomed());
    top.Show(ShowCommand::Restore);
    // Restoring brings back the placed normal rectangle, again one less at the far corner.
    EXPECT_EQ(top.GetWindowRect(), (KRect{50, 60, 249, 159}));
}

} // namespace
} // namespace quill::test
