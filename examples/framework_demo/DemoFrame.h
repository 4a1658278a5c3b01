#pragma once

#include "DemoPane.h"

namespace quill::demo {

// The demo's main window: a bar docked along the top, a side pane on the
// left, a status line along the bottom and a view that fills the rest. In
// the view, a box keeps to its bottom-right corner and a strip stretches
// with its width. Clicks and keys show in the status line; TAB moves the
// keyboard between the panes; Escape closes the window, which ends the
// program.
class DemoFrame : public KWin {
public:
    DemoFrame();

    void AfterCreateLibrary(bool& cancel) override;
    void OnCommand(int id, int code) override;
    void OnKeyDown(KKeyEvent& event) override;
    void OnSized(int sizeKind) override;

private:
    void Report(const std::string& text);

    DemoPane bar_{"Framework demo: resize the window", 0xE8D8C8, 3};
    DemoPane side_{"Docked left", 0xD8E8D0, 2};
    DemoPane status_{"", 0xF0F0F0, 2};
    DemoPane view_{"Fill", 0xFFFFFF, 6};
    DemoPane corner_{"Anchored", 0xF0D0D0, 5};
    DemoPane strip_{"Stretches", 0xD0F0F0, 1};
};

} // namespace quill::demo
