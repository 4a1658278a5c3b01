/*
 * Sets up the demo's main window and its six child panes, and turns window events into lines in
 * the status pane. The constructor fixes the docks and anchors before any window exists.
 * AfterCreateLibrary then creates the children, runs one layout so the view has a size, places the
 * two anchored panes inside it and sets the tab order. OnSized, OnKeyDown and OnCommand all report
 * through Report. Corner and Strip are children of view_, so their clicks arrive through the view
 * and are looked up there.
 */
#include "DemoFrame.h"

#include "platform/VirtualKeys.h"

#include <string>

namespace quill::demo {

namespace {

// These ids are the numbers used in the tab order string and in the lookup in OnCommand.
enum ChildId { Bar = 1, Side = 2, Status = 3, View = 4, Corner = 5, Strip = 6 };

} // namespace

DemoFrame::DemoFrame() {
    SetKind(WindowKind::Main);
    SetOption(win_option::KeepsChildList, true);
    SetRequestedRect({120, 100, 759, 519});
    SetTitle("Framework Demo");
    bar_.SetDock(KDock::Top);
    side_.SetDock(KDock::Left);
    status_.SetDock(KDock::Bottom);
    view_.SetDock(KDock::Fill);
    view_.SetOption(win_option::KeepsChildList, true);
    // Anchored on all four sides to the right and bottom edges, the box keeps its size and its
    // distance from the view's bottom-right corner. The strip's right edge follows, so it widens
    // with the view.
    corner_.SetAnchors(anchor::LeftFollowsRight | anchor::TopFollowsBottom |
                       anchor::RightFollowsRight | anchor::BottomFollowsBottom);
    strip_.SetAnchors(anchor::RightFollowsRight);
}

void DemoFrame::AfterCreateLibrary(bool& cancel) {
    // Docked children ask only for their thickness; the fill view gets the
    // rest, and its children keep their distances as it changes size.
    cancel = !bar_.Create(this, Bar, {0, 0, 0, 29}) || !side_.Create(this, Side, {0, 0, 149, 0}) ||
             !status_.Create(this, Status, {0, 0, 0, 21}) || !view_.Create(this, View, {}) ||
             !corner_.Create(&view_, Corner, {0, 0, 0, 0}) || !strip_.Create(&view_, Strip, {});
    // The || chain stops at the first Create that fails, so later children stay uncreated and
    // creation is cancelled.
    if (cancel)
        return;
    LayoutChildren();
    // Placed once the view has its size: from then on they follow it.
    const KRect area = view_.GetClientRect();
    // For a view client area of 490 x 300 this gives {360, 250, 480, 290}, a 120 x 40 box that
    // keeps 10 pixels from the right and bottom edges.
    corner_.SetRect({area.right - 130, area.bottom - 50, area.right - 10, area.bottom - 10});
    strip_.SetRect({10, 40, area.right - 10, 69});
    // Ids 1, 2, 4, 5 and 6 are bar, side, view, corner and strip. Status (3) is left out, so TAB
    // never lands on it.
    SetTabOrder("1,2,4,5,6");
}

void DemoFrame::OnSized(int sizeKind) {
    const KRect client = GetClientRect();
    Report("size " + std::to_string(client.Width()) + " x " + std::to_string(client.Height()) +
           " (kind " + std::to_string(sizeKind) + ")");
}

void DemoFrame::OnCommand(int id, int code) {
    // Only pane clicks are reported; any other notification code is ignored.
    if (code != DemoPane::kClicked)
        return;
    // A child that is not a DemoPane, or an id that finds no child, gives null after the cast and
    // nothing is reported.
    const KWin0* child = id == Corner || id == Strip ? view_.ChildById(id) : ChildById(id);
    if (const auto* pane = dynamic_cast<const DemoPane*>(child))
        Report("click on \"" + pane->Text().ToUtf8() + "\"");
}

void DemoFrame::OnKeyDown(KKeyEvent& event) {
    if (event.virtualKey == vk::Escape) {
        Close();
        return;
    }
    Report("key " + std::to_string(event.virtualKey));
}

void DemoFrame::Report(const std::string& text) {
    status_.SetText(KStr(text.c_str()));
}

} // namespace quill::demo
