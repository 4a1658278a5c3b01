/*
 * Draws or measures runs of control characters as visible glyphs. DrawControlGlyphs selects a
 * label font 0.8 of the line height high for the whole run, then steps a ControlGlyphPainter along
 * the codes. The painter is built once from the line's metrics, picks an arrow or a hex box for
 * each code, and returns the width so the pen can advance. With draw off, only the widths are
 * worked out, but the hex boxes still measure their labels in the selected font.
 */
#include "framework/richtext/ControlGlyphs.h"

#include "base/KCharSet.h"
#include "framework/richtext/ClampedInt.h"
#include "framework/richtext/FontFaceTable.h"
#include "framework/richtext/SelectedObject.h"
#include "framework/richtext/TextStyle.h"
#include "platform/gdi/KDC.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

// Colours of the arrows (0x00BBGGRR).
constexpr uint32_t kTabColour = 0x808080;
constexpr uint32_t kLineFeedColour = 0xFF0000;
constexpr uint32_t kCarriageReturnColour = 0x0000FF;
constexpr uint32_t kCrLfColour = 0x404040;

// The box every glyph is drawn in: x from the pen, top at y - ascent - 1.
struct GlyphBox {
    int left;
    int top;
    int width;
    int height;
};

class ControlGlyphPainter {
public:
    // For example, ascent 12 and descent 4 give a line height of 16, a unit of 10 and a top at
    // baseline - 13.
    ControlGlyphPainter(KDC& dc, int baseline, int ascent, int descent, bool draw)
        : dc_(dc), baseline_(baseline), top_(baseline - ascent - 1), lineHeight_(ascent + descent),
          unit_((ascent + descent + 4) / 2), draw_(draw) {}

    // Draws one glyph at x and returns its width.
    int Glyph(uint8_t code, int x) {
        switch (code) {
        case KControl::Tab:
            return TabArrow(x);
        case KControl::Lf:
            return DownArrow(x, kLineFeedColour);
        case KControl::Cr:
            return DownArrow(x, kCarriageReturnColour);
        case KControl::CrLf:
            return DownArrow(x, kCrLfColour);
        default:
            return HexBox(code, x);
        }
    }

private:
    // A line with both of its ends drawn.
    void Stroke(quill::Point from, quill::Point to) {
        // The second segment starts at the end point and runs one pixel further in x, so the end
        // pixel is painted too. A vertical line steps to the right.
        dc_.Line(from.x, from.y, to.x, to.y);
        dc_.LineTo(to.x + (to.x >= from.x ? 1 : -1), to.y);
    }

    // With unit 10 and height 16, the box is 30 wide. The shaft runs at top + 8 to a tip at x +
    // 28, and the barbs start 7 pixels back and 4 pixels above and below.
    int TabArrow(int x) {
        const GlyphBox box{x, top_, 3 * unit_, lineHeight_};
        if (draw_) {
            quill::SelectedObject pen(dc_, quill::solidPen(kTabColour));
            const int middle = box.top + box.height / 2;
            const quill::Point tip{box.left + box.width - 2, middle};
            const int back = tip.x - box.width / 4;
            const int rise = box.height / 4;
            Stroke({box.left + 1, middle}, tip);
            Stroke({back, middle - rise}, tip);
            Stroke({back, middle + rise}, tip);
        }
        return box.width;
    }

    // With unit 10 and height 16, the shaft runs down the centre at x + 5 from top + 2 to a foot
    // at top + 14, and the barbs rise 4 pixels to x + 1 and x + 8.
    int DownArrow(int x, uint32_t colour) {
        const GlyphBox box{x, top_, unit_, lineHeight_};
        if (draw_) {
            quill::SelectedObject pen(dc_, quill::solidPen(colour));
            const int centre = box.left + box.width / 2;
            const quill::Point foot{centre, box.top + box.height - 2};
            const int rise = std::max(1, box.width / 2 - 1);
            Stroke({centre, box.top + 2}, foot);
            Stroke({box.left + 1, foot.y - rise}, foot);
            Stroke({box.left + box.width - 2, foot.y - rise}, foot);
        }
        return box.width;
    }

    int HexBox(uint8_t code, int x) {
        char label[3];
        // The buffer holds two digits and the terminator; the code less KControl::Offset is cut to
        // one byte first, so it never needs more than two digits.
        std::snprintf(label, sizeof label, "%02X", unsigned(uint8_t(code - KControl::Offset)));
        const std::string_view text(label, 2);
        const int labelWidth = dc_.TextExtent(text).width;
        // The box is a fifth wider than the label, and at least 4 pixels wider. For example, a
        // 14-pixel label gives 16, which is widened to 20; a 50-pixel label gives 60, which stays.
        int width = labelWidth * 12 / 10;
        if (width < labelWidth + 4)
            width += 4;
        if (draw_) {
            // Without a context, the frame is drawn with colour 0.
            const uint32_t colour = dc_.Context() ? dc_.Context()->textColour() : 0;
            dc_.FrameRect(x, top_, x + width - 1, top_ + lineHeight_, colour);
            const int inset = std::max(1, (width - labelWidth) / 2);
            dc_.TextOut(x + inset, baseline_ - 1, text);
        }
        return width;
    }

    KDC& dc_;
    int baseline_;
    int top_;
    int lineHeight_;
    int unit_;
    bool draw_;
};

} // namespace

int DrawControlGlyphs(KDC& dc, int x, int baseline, std::span<const uint8_t> codes,
                      const TextStyle& style, int ascent, int descent, bool draw) {
    // For example, a line height of 16 gives a 12-pixel label font. The font stays selected until
    // the call returns.
    const int labelHeight = std::max(1, (ascent + descent) * 8 / 10);
    quill::SelectedObject font(dc,
                               quill::fontOf(SelectSetFont(style, KCharSet::Default, labelHeight)));
    ControlGlyphPainter painter(dc, baseline, ascent, descent, draw);
    // The sum is kept in 64 bits and clamped to int for each pen position and for the result, so
    // long runs cannot overflow.
    long long advance = 0;
    for (uint8_t code : codes)
        advance += painter.Glyph(code, quill::clampedInt(x + advance));
    return quill::clampedInt(advance);
}
