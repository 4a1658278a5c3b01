#pragma once

#include "framework/KWin0.h"

class KDC;

// The second level: the client insets (a band inside the window where the
// frame is drawn) and painting. A paint message draws the frame over the
// whole client area, then the client part inside the insets through a
// context whose origin is the inset corner and whose clip is the inset
// area, so PaintClient never draws over the frame.
class KWin1 : public KWin0 {
public:
    [[nodiscard]] int GetLevel() const override;
    intptr_t HandleMessage(const KMessage& message) override;

    // ---- virtual operations added by this level, in slot order
    // Before the client part is painted (origin and clip already set).
    virtual void BeforePaint(KDC& dc);
    // After the client part is painted.
    virtual void AfterPaint(KDC& dc);
    // Invalidates the whole window and paints it now.
    virtual void RepaintNow();
    // Paints the client part: `client` is the inset area (origin 0, 0),
    // `update` what needs painting, both in the inset coordinates.
    virtual void PaintClient(KDC& dc, const KRect& client, const KRect& update);
    // Paints the frame: `whole` is the whole client area, insets included.
    virtual void PaintFrame(KDC& dc, const KRect& whole);
    // Erasing the background: set handled when the window erased it itself
    // (otherwise the class background colour fills it).
    virtual void OnEraseBackground(KDC& dc, bool& handled);
    // This window may realise its palette; returns non-zero when it did.
    virtual int OnQueryNewPalette();
    // Another window changed the palette.
    virtual void OnPaletteChanged();
    virtual void OnSysColorChange();

    // ---- insets (pixels)
    void SetInsets(int left, int top, int right, int bottom);
    [[nodiscard]] int InsetLeft() const { return insetLeft_; }
    [[nodiscard]] int InsetTop() const { return insetTop_; }
    [[nodiscard]] int InsetRight() const { return insetRight_; }
    [[nodiscard]] int InsetBottom() const { return insetBottom_; }
    // The client area inside the insets, in client coordinates.
    [[nodiscard]] KRect InsetRect() const;

private:
    void Paint();
    intptr_t EraseBackground(const KMessage& message);

    int32_t insetLeft_ = 0;
    int32_t insetTop_ = 0;
    int32_t insetRight_ = 0;
    int32_t insetBottom_ = 0;
};
