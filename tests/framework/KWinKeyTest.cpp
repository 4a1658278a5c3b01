// Keys through the levels: the tab order, Alt with a key, the way key
// events travel to the parent, the key-grabbing window, typed and composed
// text.
#include "FrameworkFixture.h"
#include "ProbeWindow.h"

#include "base/KCharSet.h"
#include "framework/KChildRecord.h"
#include "platform/VirtualKeys.h"

namespace quill::test {
namespace {

using Lines = std::vector<std::string>;

// A dialog-like window with three children, ids 1, 2 and 3, created in
// that order.
class KWinKeys : public FrameworkTest {
protected:
    // Each child is 40 by 40 at x = id*50, so c1 spans 50..89, c2 100..139 and c3 150..189, all at
    // y 10..49.
    KWinKeys() : top(WindowKind::Main, &log) {
        top.name = "top";
        top.SetOption(win_option::KeepsChildList, true);
        EXPECT_TRUE(top.Create(nullptr, 0, {100, 100, 399, 299}));
        for (int id = 1; id <= 3; ++id) {
            auto& child = children[static_cast<size_t>(id - 1)];
            child = std::make_unique<ProbeWindow>(WindowKind::Child, &log);
            child->name = "c" + std::to_string(id);
            EXPECT_TRUE(child->Create(&top, id, {id * 50, 10, id * 50 + 39, 49}));
        }
        top.Show(ShowCommand::ShowNormal);
        // The pump lets the show and first paint run before the log is cleared, so each test sees
        // only its own events.
        pump();
        log.clear();
    }

    ProbeWindow& child(int id) { return *children[static_cast<size_t>(id - 1)]; }
    // The result is the id of the focused child, 0 if top itself has the focus and -1 if none of
    // them has it.
    [[nodiscard]] int focusedId() const {
        for (const auto& c : children)
            if (c->HasFocus())
                return c->Id();
        return top.HasFocus() ? 0 : -1;
    }

    Lines log;
    ProbeWindow top;
    std::array<std::unique_ptr<ProbeWindow>, 3> children;
};

TEST_F(KWinKeys, TabMovesThroughTheTabOrderAndWraps) {
    // The tab order lists child ids, so four Tabs visit 3, 1 and 2 and then wrap back to 3.
    top.SetTabOrder("3,1,2");
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        typeKey(vk::Tab);
        seen.push_back(focusedId());
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 2, 3}));
    // Shift+Tab goes back.
    typeKey(vk::Tab, {vk::Shift});
    EXPECT_EQ(focusedId(), 2);
    // The parent hears each move, given as the old id and the new id.
    EXPECT_EQ(top.linesOf("OnFocusMoved").back(), "OnFocusMoved 3->2");
}

TEST_F(KWinKeys, WithoutWrappingTheWindowItselfTakesTheFocusAtEitherEnd) {
    top.SetTabOrder("3,1,2");
    // With this flag set, the order does not wrap: after the last child the focus goes to top
    // itself, id 0, and the next Tab starts again at 3.
    top.SetKeyFlag(key_flag::TabOrderStops, true);
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        typeKey(vk::Tab);
        seen.push_back(focusedId());
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 2, 0, 3}));
    // Going backwards, Shift+Tab from 3 goes to top and then on to the last child, 2.
    typeKey(vk::Tab, {vk::Shift});
    EXPECT_EQ(focusedId(), 0);
    typeKey(vk::Tab, {vk::Shift});
    EXPECT_EQ(focusedId(), 2);
}

TEST_F(KWinKeys, HiddenDisabledAndNonTabbingChildrenAreSkipped) {
    top.SetTabOrder("1,2,3");
    child(2).Enable(false);
    child(3).SetFlag(win_flag::TakesPartInFocusMoves, false);
    // Child 2 is disabled and child 3 takes no part in focus moves, so both Tabs leave the focus
    // on child 1.
    typeKey(vk::Tab);
    typeKey(vk::Tab);
    EXPECT_EQ(focusedId(), 1);
    // With nobody left to take it, the focus stays where it is.
    child(1).Show(ShowCommand::Hide);
    // MoveFocus still returns true even though no other child can take the focus.
    EXPECT_TRUE(top.MoveFocus(0));
    EXPECT_FALSE(child(2).HasFocus());
    EXPECT_FALSE(child(3).HasFocus());
}

TEST_F(KWinKeys, AClickedChildIsWhereTheTabOrderGoesOnFrom) {
    top.SetTabOrder("3,1,2");
    // A click moves the focus, and the tab position follows it: child 1 is second in "3,1,2", so
    // its position becomes 2 and the next Tab goes to 2.
    clickAt(child(1), {5, 5});
    EXPECT_EQ(top.FocusedChildId(), 1);
    EXPECT_EQ(top.ChildRecord()->tabPosition, 2);
    typeKey(vk::Tab);
    EXPECT_EQ(focusedId(), 2);
}

TEST_F(KWinKeys, AChildWithoutATabOrderPassesTabToItsParent) {
    // The grandchild sits in child 2, which has no tab order of its own.
    child(2).SetOption(win_option::KeepsChildList, true);
    ProbeWindow inner(WindowKind::Child, &log);
    ASSERT_TRUE(inner.Create(&child(2), 9, {1, 1, 10, 10}));
    top.SetTabOrder("2,3");
    // The focus starts on the grandchild; the Tab goes up through child 2, which has no order, to
    // top, whose order "2,3" is then followed.
    ASSERT_TRUE(inner.SetFocus());
    typeKey(vk::Tab);
    EXPECT_EQ(focusedId(), 2);
    typeKey(vk::Tab);
    EXPECT_EQ(focusedId(), 3);
}

TEST_F(KWinKeys, KeyEventsTravelToTheParentUnlessAWindowKeepsThem) {
    ASSERT_TRUE(child(1).SetFocus());
    log.clear();
    typeKey(vk::letter('K'));
    // 75 is the code of K, and both the down and the up go first to c1 and then on to its parent.
    EXPECT_EQ(log, (Lines{"c1 OnKeyDown 75 m=0", "top OnKeyDown 75 m=0", "c1 OnKeyUp 75",
                          "top OnKeyUp 75"}));

    log.clear();
    // KeepsKeys stops both events at c1.
    child(1).SetKeyFlag(key_flag::KeepsKeys, true);
    typeKey(vk::letter('K'));
    EXPECT_EQ(log, (Lines{"c1 OnKeyDown 75 m=0", "c1 OnKeyUp 75"}));

    // A handler that used the key stops it too.
    child(1).SetKeyFlag(key_flag::KeepsKeys, false);
    // Clearing passOn in the down handler stops only the down event; the up event still travels on
    // to top.
    child(1).onKeyDown = [](ProbeWindow&, KKeyEvent& e) { e.passOn = false; };
    log.clear();
    typeKey(vk::letter('K'));
    EXPECT_EQ(log, (Lines{"c1 OnKeyDown 75 m=0", "c1 OnKeyUp 75", "top OnKeyUp 75"}));
}

TEST_F(KWinKeys, KeyPreviewSeesKeysWithModifiersFirstAndMayUseThem) {
    ASSERT_TRUE(child(1).SetFocus());
    child(1).previewKeys = true;
    log.clear();
    typeKey(vk::letter('S'), {vk::Control});
    // Ctrl itself is held while it goes down, so it is previewed too; its
    // release is not.
    EXPECT_EQ(child(1).linesOf("c1 KeyPreview"),
              (Lines{"c1 KeyPreview 17", "c1 KeyPreview 83", "c1 KeyPreview 83"}));
    EXPECT_TRUE(child(1).linesOf("c1 OnKeyDown").empty());
    EXPECT_TRUE(top.linesOf("top OnKeyDown").empty());
    EXPECT_EQ(child(1).linesOf("c1 OnKeyUp"), (Lines{"c1 OnKeyUp 17"}));
}

TEST_F(KWinKeys, AltWithAKeyFocusesTheChildOfThatFocusIndex) {
    // Child 3's focus index is the letter O, so Alt+O moves the focus there from child 1.
    child(3).SetFocusIndex(vk::letter('O'));
    ASSERT_TRUE(child(1).SetFocus());
    typeKey(vk::letter('O'), {vk::Alt});
    EXPECT_EQ(focusedId(), 3);
    EXPECT_EQ(top.linesOf("OnFocusMoved").back(), "OnFocusMoved 1->3");
}

TEST_F(KWinKeys, AltF4IsLeftToTheSystemWhichClosesTheWindow) {
    ASSERT_TRUE(child(1).SetFocus());
    log.clear();
    // F4 is code 115, and no key handler sees it: the system closes top, which goes through the
    // close query once.
    typeKey(vk::function(4), {vk::Alt});
    EXPECT_EQ(top.linesOf("OnCloseQuery").size(), 1u);
    EXPECT_FALSE(top.IsVisible());
    EXPECT_TRUE(top.linesOf("top OnKeyDown 115").empty());
}

TEST_F(KWinKeys, AnOpenMenuGrabsEveryKey) {
    ProbeWindow menu(WindowKind::Popup, &log);
    menu.name = "menu";
    ASSERT_TRUE(menu.Create(&top, 50, {0, 0, 9, 9}));
    ASSERT_TRUE(child(2).SetFocus());
    // The grabber takes every key although child 2 has the focus, and what it passes on still goes
    // to its own parent, top.
    KWin3::SetKeyGrabber(&menu);
    log.clear();
    typeKey(vk::Down);
    EXPECT_EQ(log, (Lines{"menu OnKeyDown 40 m=0", "top OnKeyDown 40 m=0", "menu OnKeyUp 40",
                          "top OnKeyUp 40"}));
    KWin3::SetKeyGrabber(nullptr);
    log.clear();
    typeKey(vk::Down);
    // Once the grabber is cleared, keys go to the focused child again.
    EXPECT_EQ(log.front(), "c2 OnKeyDown 40 m=0");
}

TEST_F(KWinKeys, PadDigitsCountAsDigitsAndTypedTextArrivesAsText) {
    ASSERT_TRUE(child(1).SetFocus());
    child(1).SetKeyFlag(key_flag::KeepsKeys, true);
    log.clear();
    // The key pressed is pad 7, yet it arrives as 55, the code of the digit 7, followed by its
    // text before the up event.
    screen->typeKey(vk::Numpad0 + 7, "7");
    screen->typeText("é");
    pump();
    // The typed é arrives as text alone, with no key events.
    EXPECT_EQ(log, (Lines{"c1 OnKeyDown 55 m=0", "c1 OnText 7", "c1 OnKeyUp 55", "c1 OnText é"}));
}

TEST_F(KWinKeys, ControlCharactersBecomeCharactersOfTheControlSet) {
    struct Typist : ProbeWindow {
        std::vector<KChar> chars;
        void OnKeyEvent(KKeyEvent& e) override {
            if (e.BaseKind() == KKeyEvent::kCharacter)
                chars.push_back(e.text);
            ProbeWindow::OnKeyEvent(e);
        }
    } typist;
    ASSERT_TRUE(typist.Create(&top, 8, {200, 100, 239, 139}));
    ASSERT_TRUE(typist.SetFocus());
    // Return arrives as a character event carrying Cr from the control set, while a typed letter
    // keeps its plain code.
    typeKey(vk::Return);
    screen->typeText("a");
    pump();
    ASSERT_EQ(typist.chars.size(), 2u);
    EXPECT_EQ(typist.chars[0], KChar(KControl::Cr, KCharSet::Control));
    EXPECT_EQ(typist.chars[1].code, uint32_t('a'));
}

TEST_F(KWinKeys, ComposedTextArrivesWholeAndKeysWaitWhileComposing) {
    ASSERT_TRUE(child(1).SetFocus());
    child(1).SetKeyFlag(key_flag::KeepsKeys, true);
    log.clear();
    // During composition the focused child is in the Composing state and gets only state changes,
    // not key events.
    screen->compose("にほ", 2);
    pump();
    EXPECT_TRUE(child(1).KeyState() & key_state::Composing);
    // This key down comes while composition is still running, and it makes no key line in the log.
    screen->keyDown(vk::letter('N'));
    screen->commitComposition("日本");
    pump();
    // The composed text arrives whole as a single OnText, set among the state changes.
    EXPECT_EQ(log, (Lines{"c1 OnImeState 1", "c1 OnImeState 5", "c1 OnImeState 3", "c1 OnText 日本",
                          "c1 OnImeState 2"}));
    EXPECT_FALSE(child(1).KeyState() & key_state::Composing);
}

} // namespace
} // namespace quill::test
