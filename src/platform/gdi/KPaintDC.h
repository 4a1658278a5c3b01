#pragma once

#include "platform/gdi/KDC.h"

// The context of a window being painted: made when the window answers its
// paint message, released (and what was painted queued for the screen)
// when it goes. It draws only inside the part that needed painting.
class KPaintDC : public KDC {
public:
    explicit KPaintDC(quill::WindowHandle window);
    ~KPaintDC() override;

    // The rectangle to repaint, in client coordinates (exclusive).
    [[nodiscard]] const quill::Rect& PaintRect() const { return target_.updateRect; }

private:
    quill::DrawTarget target_;
};
