/*
 * Draws the frame styles' borders and the margin bands inside them, using KDC fills on inclusive
 * rectangles. FrameBorderWidth gives the pixels each style takes. DrawFrameStyle builds each
 * border from one-pixel rings, each inner ring drawn on a rectangle inset one pixel further, so a
 * style's ring count matches its width. DrawMargins starts where that width ends and clips every
 * band to what is left. Styles 11 to 13 have a width but no drawing branch.
 */
#include "framework/FrameStyle.h"

#include "platform/SystemMetrics.h"
#include "platform/gdi/KDC.h"

#include <algorithm>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kLightGrey = 0xC0C0C0;
constexpr uint32_t kMidGrey = 0x808080;
constexpr uint32_t kDarkGrey = 0x404040;

// Which pair of edges is shaded: Sunken darkens top and left, Raised darkens bottom and right.
enum class Sense : uint8_t { Sunken, Raised };

// Fills an inclusive rectangle; nothing when it is empty (KDC would put the
// corners in order and fill the pixels between them instead).
void fill(KDC& dc, const KRect& r, uint32_t colour) {
    if (!r.IsEmpty())
        dc.FillRect(r.left, r.top, r.right, r.bottom, colour);
}

// One edge one pixel wide on the rectangle's rim: the top and left in one
// colour, the bottom and right (corners included) in the other.
void drawEdge(KDC& dc, const KRect& r, uint32_t topLeft, uint32_t bottomRight) {
    // Outside the rectangle there is nothing to draw; within it, fill skips any edge that comes
    // out empty, such as the top row of a one-pixel-wide rectangle.
    if (r.IsEmpty())
        return;
    // The top row stops at right-1 and the left column at bottom-1, so the top-right and
    // bottom-left corner pixels take the bottom-right colour; for 0,0,9,9 the top row covers x
    // 0..8.
    fill(dc, {r.left, r.top, r.right - 1, r.top}, topLeft);
    fill(dc, {r.left, r.top, r.left, r.bottom - 1}, topLeft);
    fill(dc, {r.left, r.bottom, r.right, r.bottom}, bottomRight);
    fill(dc, {r.right, r.top, r.right, r.bottom}, bottomRight);
}

void drawEdge(KDC& dc, const KRect& r, Sense sense) {
    if (sense == Sense::Sunken)
        drawEdge(dc, r, kMidGrey, kWhite);
    else
        drawEdge(dc, r, kWhite, kMidGrey);
}

Sense opposite(Sense sense) {
    return sense == Sense::Sunken ? Sense::Raised : Sense::Sunken;
}

// No check is made: insetting a small rectangle can make it empty, which fill and the IsEmpty
// tests then skip.
KRect inset(const KRect& r, int by) {
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// Two pixels: the outer ring darker on the shaded side than the inner one.
void drawBevel(KDC& dc, const KRect& r, Sense sense) {
    if (sense == Sense::Sunken) {
        drawEdge(dc, r, kMidGrey, kWhite);
        // The inner ring sits one pixel in, so the bevel is two pixels wide, matching width 2.
        drawEdge(dc, inset(r, 1), kDarkGrey, kLightGrey);
    } else {
        drawEdge(dc, r, kLightGrey, kDarkGrey);
        drawEdge(dc, inset(r, 1), kWhite, kMidGrey);
    }
}

void drawBand(KDC& dc, const KRect& r, Sense outer) {
    drawEdge(dc, r, outer);
    const KRect middle = inset(r, 1);
    if (!middle.IsEmpty())
        dc.FrameRect(middle.left, middle.top, middle.right, middle.bottom, kLightGrey);
    // For whole 0,0,99,49 with outer Sunken, the rings sit at insets 0 (sunken), 1 (light grey)
    // and 2 (raised): three pixels, the width 3 of styles 7 and 9.
    drawEdge(dc, inset(r, 2), opposite(outer));
}

} // namespace

int FrameBorderWidth(int style) {
    switch (style) {
    case frame_style::Line:
    case frame_style::Sunken:
    case frame_style::Raised:
    // Styles 11 to 13 reserve room only; DrawFrameStyle falls to its default for them.
    case 11:
        return 1;
    case frame_style::SunkenBand:
    case frame_style::RaisedBand:
    case 13:
        return 3;
    case frame_style::BevelSunken:
    case frame_style::BevelRaised:
    case frame_style::Etched:
    case frame_style::Bump:
    case 12:
        return 2;
    default:
        // Styles 0 and 10, and any number outside 0..13, take no room.
        return 0;
    }
}

void DrawFrameStyle(KDC& dc, const KRect& whole, int style) {
    switch (style) {
    case frame_style::Line:
        // A single-colour line, so FrameRect draws it in place of two-colour edges.
        dc.FrameRect(whole.left, whole.top, whole.right, whole.bottom, kDarkGrey);
        break;
    case frame_style::Sunken:
        drawEdge(dc, whole, Sense::Sunken);
        break;
    case frame_style::Raised:
        drawEdge(dc, whole, Sense::Raised);
        break;
    case frame_style::BevelSunken:
        drawBevel(dc, whole, Sense::Sunken);
        break;
    case frame_style::BevelRaised:
        drawBevel(dc, whole, Sense::Raised);
        break;
    case frame_style::Etched:
        drawEdge(dc, whole, Sense::Sunken);
        // Sunken outside and raised inside gives the etched groove; Bump below reverses the pair.
        drawEdge(dc, inset(whole, 1), Sense::Raised);
        break;
    case frame_style::Bump:
        drawEdge(dc, whole, Sense::Raised);
        drawEdge(dc, inset(whole, 1), Sense::Sunken);
        break;
    case frame_style::SunkenBand:
        drawBand(dc, whole, Sense::Sunken);
        break;
    case frame_style::RaisedBand:
        drawBand(dc, whole, Sense::Raised);
        break;
    default:
        break;
    }
}

int MarginWidth(uint8_t margin, int style) {
    // 255 stands for the frame's own width: margin 255 with style 7 gives 3, while margin 4 gives
    // 4 whatever the style.
    return margin == 255 ? FrameBorderWidth(style) : margin;
}

void DrawMargins(KDC& dc, const KRect& whole, int style, const KMargins& margins) {
    const uint32_t colour = quill::sys_colour::value(quill::sys_colour::ButtonHighlight);
    // Margins begin where the border ends, so they never paint over it.
    const KRect inside = inset(whole, FrameBorderWidth(style));
    if (inside.IsEmpty())
        return;
    const int left = MarginWidth(margins[0], style);
    const int top = MarginWidth(margins[1], style);
    const int right = MarginWidth(margins[2], style);
    const int bottom = MarginWidth(margins[3], style);
    // A band is clipped to the inside: a margin wider than the inside fills only what is there,
    // and margin 0 gives right < left, an empty band that fill skips.
    const auto band = [&](KRect r) {
        r.left = std::max(r.left, inside.left);
        r.top = std::max(r.top, inside.top);
        r.right = std::min(r.right, inside.right);
        r.bottom = std::min(r.bottom, inside.bottom);
        fill(dc, r, colour);
    };
    // With inside 3,3,96,46 and a left margin of 2, this fills x 3..4.
    band({inside.left, inside.top, inside.left + left - 1, inside.bottom});
    band({inside.left, inside.top, inside.right, inside.top + top - 1});
    // A right margin of 2 on that inside fills x 95..96.
    band({inside.right - right + 1, inside.top, inside.right, inside.bottom});
    // Bands overlap at the corners; they share one colour, so their order does not matter.
    band({inside.left, inside.bottom - bottom + 1, inside.right, inside.bottom});
}
