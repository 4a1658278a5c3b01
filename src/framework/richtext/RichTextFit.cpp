// Fitting rich text into a rectangle: alignment, and shortening with an
// ellipsis.

#include "base/KCharSet.h"
#include "base/KStr.h"
#include "base/KStrFunctions.h"
#include "framework/richtext/RichText.h"
#include "framework/richtext/RunReader.h"
#include "platform/gdi/KDC.h"

#include <algorithm>

namespace {

// The ellipsis: single black pixels on the baseline, this far after the
// shortened text's end; the text keeps this much room free for them.
constexpr int kDotOffsets[] = {1, 3, 5};
constexpr int kEllipsisRoom = 6;
constexpr uint32_t kDotColour = 0x000000;

struct Extent {
    int width = 0;
    int ascent = 0;
    int descent = 0;
    int externalLeading = 0;
};

// Measures with a copy of the style, so that the draw that follows starts
// from the same style as the measurement did.
Extent measure(KDC& dc, const KSlice& text, const TextStyle& style) {
    TextStyle copy = style;
    MeasureRichText(dc, text, copy);
    return {copy.lastWidth, copy.lastAscent, copy.lastDescent, copy.lastExternalLeading};
}

int horizontalOffset(uint32_t alignment, int room, int width) {
    int offset = 0;
    switch (alignment & rich_align::HorizontalMask) {
    case rich_align::Centre:
        offset = (room - width) / 2;
        break;
    case rich_align::Right:
        offset = room - width;
        break;
    default:
        break;
    }
    return std::max(offset, 0);
}

// From the rectangle's top to the baseline.
int baselineOffset(uint32_t alignment, int room, const Extent& text) {
    int offset = 0;
    switch (alignment & rich_align::VerticalMask) {
    case rich_align::VerticalCentre:
        offset = (room - text.ascent) / 2 - text.externalLeading + text.ascent;
        break;
    case rich_align::Top:
        offset = text.ascent; // the text height less its descent
        break;
    case rich_align::Bottom:
        offset = room - text.descent;
        break;
    default:
        break; // the baseline on the top edge
    }
    return std::max(offset, 0);
}

// Counted characters of encoded bytes (commands are not counted), for
// slices that do not come with their count.
int countCharacters(std::span<const uint8_t> bytes, uint8_t set) {
    int count = 0;
    size_t position = 0;
    while (position < bytes.size()) {
        if (bytes[position] == rich_byte::Escape) {
            if (position + rich_byte::kEscapeLength > bytes.size())
                break;
            set = bytes[position + 1];
            position += rich_byte::kEscapeLength;
            continue;
        }
        position += size_t(KCharSet::Width(set));
        if (position <= bytes.size() && set != KCharSet::Hidden)
            ++count;
    }
    return count;
}

// The text as a string of its own, to take beginnings of.
KStr ownCopy(const KSlice& text) {
    KStr copy(text);
    if (!text.string)
        copy.SetCount(countCharacters(std::span<const uint8_t>(text.Bytes(), size_t(text.length)),
                                      text.openingSet));
    return copy;
}

// The most characters from the start that measure less than `limit`; 0 when
// not even one does. Beginnings grow wider with every character, so the
// longest one that fits is found by halving.
int longestFittingBeginning(KDC& dc, const KStr& text, const TextStyle& style, int limit) {
    int fits = 0;
    int tooWide = text.Count();
    while (tooWide - fits > 1) {
        const int middle = fits + (tooWide - fits) / 2;
        if (measure(dc, Left(text, middle), style).width < limit)
            fits = middle;
        else
            tooWide = middle;
    }
    return fits;
}

} // namespace

quill::Point DrawRichTextInRect(KDC& dc, const TextRect& rect, const KSlice& text, TextStyle& style,
                                uint32_t alignment, quill::Point offset) {
    const int width = rect.Width();
    const int height = rect.Height();
    if (!text.Bytes() || width <= 0 || height <= 0)
        return {0, 0};
    const Extent whole = measure(dc, text, style);
    const int y = rect.top + baselineOffset(alignment, height, whole) + offset.y;

    if (whole.width <= width || (alignment & rich_align::WholeText) != 0) {
        const int x = rect.left + horizontalOffset(alignment, width, whole.width) + offset.x;
        DrawRichText(dc, x, y, text, style);
        return {x, y};
    }

    const int x = rect.left + offset.x;
    const KStr copy = ownCopy(text);
    const int characters = longestFittingBeginning(dc, copy, style, width - kEllipsisRoom);
    if (characters == 0) {
        DrawRichText(dc, x, y, Left(copy, 1), style);
        return {x, y};
    }
    DrawRichText(dc, x, y, Left(copy, characters), style);
    const int end = x + style.lastWidth;
    for (int dot : kDotOffsets)
        dc.SetPixel(end + dot, y, kDotColour);
    return {x, y};
}
