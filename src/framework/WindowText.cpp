#include "framework/WindowText.h"

#include "base/KStr.h"
#include "platform/gdi/KDC.h"
#include "platform/gdi/KFont.h"

namespace {

// The interface font, selected for a scope; the font the caller had is
// selected again afterwards (or, without one, the context's own).
class InterfaceFont {
public:
    explicit InterfaceFont(KDC& dc) : dc_(dc), previous_(dc.Selected(quill::DrawObjectKind::Font)) {
        dc_.Select(font_);
    }
    InterfaceFont(const InterfaceFont&) = delete;
    InterfaceFont& operator=(const InterfaceFont&) = delete;
    ~InterfaceFont() {
        if (previous_)
            dc_.Select(*previous_);
        // Otherwise font_ leaves the context as it is released.
    }

private:
    KDC& dc_;
    KGDIOBJ* previous_;
    KFont font_{KFont::kInterfaceFont};
};

} // namespace

quill::Size MeasureWindowText(KDC& dc, const KStr& text) {
    InterfaceFont font(dc);
    return dc.TextExtentW(text.ToWide());
}

quill::Size DrawWindowText(KDC& dc, int x, int top, const KStr& text, uint32_t colour) {
    InterfaceFont font(dc);
    const std::u16string wide = text.ToWide();
    const uint32_t previousColour = dc.SetTextColour(colour);
    // Every KDC places text by its baseline.
    dc.TextOutW(x, top + dc.TextMetrics().ascent, wide);
    dc.SetTextColour(previousColour);
    return dc.TextExtentW(wide);
}
