#pragma once

#include "framework/FrameStyle.h"
#include "framework/KWin4.h"

// The last level, the base of every window of the program: the frame the
// framework draws around the client part, margin bands inside it, and the
// placement of a top-level window (its normal rectangle and show state,
// which frames store between runs).
//
// A new window class derives from KWin, sets its kind and options in its
// constructor (SetKind, SetOption, SetFrameStyle, SetAnchors, SetDock),
// makes its children in AfterCreateLibrary or AfterCreateApp, paints in
// PaintClient and reacts in the hooks of the levels below.
class KWin : public KWin4 {
public:
    [[nodiscard]] int GetLevel() const override;
    // Draws the frame style, then the margin bands.
    void PaintFrame(KDC& dc, const KRect& whole) override;

    // ---- virtual operations added by this level, in slot order
    [[nodiscard]] virtual KWin* AsKWin();
    // The parent as a KWin, or null.
    [[nodiscard]] virtual KWin* GetParentWin() const;

    // ---- frame and margins
    // Sets the style (0..13; others mean none) and makes the insets the
    // style's border width plus the margins; repaints a live window.
    void SetFrameStyle(int style);
    [[nodiscard]] int FrameStyle() const { return frameStyle_; }
    void SetMargins(const KMargins& margins);
    [[nodiscard]] const KMargins& Margins() const { return margins_; }

    // ---- placement of a top-level window
    [[nodiscard]] bool GetPlacement(quill::Placement& placement) const;
    bool SetPlacement(const quill::Placement& placement);

private:
    void UpdateInsets();

    int16_t frameStyle_ = frame_style::None;
    KMargins margins_{};
};
