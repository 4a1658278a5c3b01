#pragma once

#include "framework/KWin.h"

namespace quill::demo {

// A child window of the demo: a coloured face with a frame style and a
// line of text. A click turns its colour and tells the parent (command
// notification 1); while it has the keyboard it shows a focus frame.
class DemoPane : public KWin {
public:
    static constexpr int kClicked = 1;

    DemoPane(const char* label, uint32_t colour, int frameStyle);

    void SetText(const KStr& text);
    [[nodiscard]] const KStr& Text() const { return text_; }

    void PaintClient(KDC& dc, const KRect& client, const KRect& update) override;
    void OnButtonDown(const KMouseEvent& event) override;
    // A pane holding panes passes their notifications on to its parent.
    void OnCommand(int id, int code) override { SendCommand(Parent(), id, code); }
    void OnFocusGained() override { Invalidate(false); }
    void OnFocusLost() override { Invalidate(false); }

private:
    KStr text_;
    uint32_t colour_;
    bool toggled_ = false;
};

} // namespace quill::demo
