/*
 * Draws and measures text. font() realises the selected font object at device height and keeps it
 * in realisedFont_. decode turns bytes into code points using the font's character set. Each
 * textOut overload ends in the UTF-32 one, which does all the drawing steps in order: it lays the
 * text out through the thread's glyph cache and adds missing glyphs to missingGlyphs_; it aligns
 * the start from textAlign_, may fill the background, blends glyph coverage in the text colour,
 * and draws any underline or strike-out; finally it may advance the current position. The extent
 * and metrics calls convert device results back to logical units.
 */
#include "platform/draw/BrushPaint.h"
#include "platform/draw/DrawContext.h"
#include "platform/draw/FontSystem.h"
#include "platform/draw/TextDecoding.h"
#include "platform/text/GlyphCache.h"

#include <algorithm>

namespace quill {
namespace {

// destination + (source - destination) * coverage / 255 in each channel,
// rounded. Red and blue are worked out together in one word, green in
// another: (t + (t >> 8)) >> 8 with t = x + 128 divides by 255 exactly for
// every x up to 255 * 255.
uint32_t blend(uint32_t destination, uint32_t source, uint32_t coverage) {
    // Full coverage returns the ink exactly, skipping the arithmetic.
    if (coverage == 255)
        return source;
    const uint32_t keep = 255 - coverage;
    // Red and blue sit 16 bits apart, and each product is at most 255*255 plus rounding, so the
    // channels cannot carry into each other. For example, source 255, destination 0 and coverage
    // 128 give 32768, then (32768 + 128) >> 8 = 128.
    uint32_t redBlue = (source & 0xFF00FF) * coverage + (destination & 0xFF00FF) * keep + 0x800080;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    uint32_t green = (source & 0x00FF00) * coverage + (destination & 0x00FF00) * keep + 0x008000;
    green = ((green + ((green >> 8) & 0x00FF00)) >> 8) & 0x00FF00;
    return redBlue | green;
}

// Where lines through text lie, relative to the baseline, from the em size:
// close to what outline faces of the interface put in their tables.
int underlineOffset(int em) {
    // For example, an em of 20 puts the underline 2 pixels below the baseline.
    return std::max(1, (em + 5) / 10);
}
int strikeOutOffset(int em) {
    // For example, an em of 20 gives -5: five pixels above the baseline, since y grows downward.
    return -std::max(1, (em * 26 + 50) / 100);
}
int decorationThickness(int em) {
    // For example, an em of 20 gives 1 pixel and an em of 28 gives 2.
    return std::max(1, (em + 7) / 14);
}

constexpr uint32_t kMissingGlyph = 0;
constexpr char32_t kReplacementCharacter = 0xFFFD;

int countMissingGlyphs(std::u32string_view text, const TextLayout& layout) {
    const auto missing =
        std::count_if(layout.glyphs.begin(), layout.glyphs.end(), [](const PositionedGlyph& glyph) {
            return glyph.glyphIndex == kMissingGlyph;
        });
    // Glyphs laid out as index 0 and U+FFFD characters in the text are counted separately and
    // added together.
    return int(missing + std::count(text.begin(), text.end(), kReplacementCharacter));
}

} // namespace

const RealisedFont* DrawContext::font() {
    // Once realised, the font is reused on later calls; an invalid realisation keeps returning
    // null.
    if (realisedFont_)
        return realisedFont_->isValid() ? realisedFont_ : nullptr;
    const auto* object =
        static_cast<const FontObject*>(selected_[size_t(DrawObjectKind::Font)].get());
    FontSystem& system = FontSystem::forThread();
    if (!object || !system.isAvailable())
        return nullptr;
    // Fonts are realised at the device's height, device scale included, so
    // that text on a dense screen is drawn from a larger font, not magnified.
    const LogicalFont& description = object->description;
    int deviceHeight = 0;
    // The sign of the height is kept, and its size is at least one device pixel after mapping.
    if (description.height != 0) {
        const int pixels = std::max(1, lengthToDevice(std::abs(description.height)));
        deviceHeight = description.height < 0 ? -pixels : pixels;
    } else if (scale_ > 1) {
        deviceHeight = -kDefaultFontPixelHeight * scale_;
    }
    realisedFont_ = &system.realise(description, deviceHeight);
    return realisedFont_->isValid() ? realisedFont_ : nullptr;
}

std::u32string DrawContext::decode(std::string_view bytes) {
    const auto* object =
        static_cast<const FontObject*>(selected_[size_t(DrawObjectKind::Font)].get());
    // Without a selected font object, bytes are decoded as Ansi.
    const uint8_t charSet = object ? object->description.charSet : font_charset::Ansi;
    std::u32string text;
    decodeCodePage(bytes, charSet, FontSystem::forThread().converter(), text);
    return text;
}

void DrawContext::drawGlyphs(Point baselineStart, const TextLayout& layout,
                             const RealisedFont& font) {
    GlyphCache* cache = FontSystem::forThread().glyphCache();
    const int advance = layout.advance;
    const uint32_t ink = pixelOf(textColour_);
    for (const PositionedGlyph& glyph : layout.glyphs) {
        const GlyphBitmap& bitmap = cache->Glyph(*glyph.face, glyph.glyphIndex);
        if (bitmap.coverage.empty())
            continue;
        // The bitmap's top is measured upward from the baseline, so it is subtracted to get a
        // device row.
        const int left = baselineStart.x + glyph.penX + glyph.offsetX + bitmap.left;
        const int top = baselineStart.y + glyph.offsetY - bitmap.top;
        for (int row = 0; row < bitmap.height; ++row) {
            const uint8_t* coverage = bitmap.coverage.data() + size_t(row) * size_t(bitmap.width);
            canvas_.forEachPiece(top + row, left, left + bitmap.width,
                                 [coverage, left, ink](uint32_t* out, int x, int count) {
                                     // A piece may start partway into the bitmap row, so coverage
                                     // is indexed from x - left. Zero-coverage pixels are skipped.
                                     const uint8_t* from = coverage + (x - left);
                                     for (int i = 0; i < count; ++i)
                                         if (from[i] != 0)
                                             out[i] = blend(out[i], ink, from[i]);
                                 });
        }
    }
    BrushPaint line;
    line.kind = BrushPaint::Kind::Solid;
    line.pixel = ink;
    // Both decoration lines run the full advance of the text and share one thickness.
    const int thickness = decorationThickness(font.emPixels);
    if (font.underline) {
        const int y = baselineStart.y + underlineOffset(font.emPixels);
        fillDeviceRect({baselineStart.x, y, baselineStart.x + advance, y + thickness}, line);
    }
    if (font.strikeOut) {
        const int y = baselineStart.y + strikeOutOffset(font.emPixels);
        fillDeviceRect({baselineStart.x, y, baselineStart.x + advance, y + thickness}, line);
    }
}

bool DrawContext::textOut(Point p, std::u32string_view text) {
    const RealisedFont* current = font();
    // font() is asked first, so the font is realised even when there are no pixels to draw on.
    if (!hasPixels() || !current)
        return false;
    // The layout stays valid while only glyphs are asked of the cache.
    const TextLayout& layout = FontSystem::forThread().glyphCache()->LayOut(*current->face, text);
    const int advance = layout.advance;
    missingGlyphs_ += countMissingGlyphs(text, layout);
    const bool fromCurrentPosition = (textAlign_ & text_align::UpdateCurrentPosition) != 0;
    Point start = toDevice(fromCurrentPosition ? currentPosition_ : p);
    const uint32_t horizontal = textAlign_ & text_align::HorizontalMask;
    // Right alignment moves the start left by the whole advance; centre alignment moves it by
    // half.
    if (horizontal == text_align::Right)
        start.x -= advance;
    else if (horizontal == text_align::Centre)
        start.x -= advance / 2;
    const uint32_t vertical = textAlign_ & text_align::VerticalMask;
    // The start point is a baseline. Top moves it down by the ascent and Bottom moves it up by the
    // descent.
    if (vertical == text_align::Top)
        start.y += current->metrics.ascent;
    else if (vertical == text_align::Bottom)
        start.y -= current->metrics.descent;

    if (backgroundMode_ == BackgroundMode::Opaque) {
        BrushPaint background;
        background.kind = BrushPaint::Kind::Solid;
        background.pixel = pixelOf(backgroundColour_);
        // The opaque background covers the cell from ascent above the baseline to descent below
        // it, across the advance.
        fillDeviceRect({start.x, start.y - current->metrics.ascent, start.x + advance,
                        start.y + current->metrics.descent},
                       background);
    }
    drawGlyphs(start, layout, *current);

    if (fromCurrentPosition) {
        // The current position moves to the end the text grew towards.
        const int logicalAdvance = advanceToLogical(advance);
        // Centre alignment leaves the current position where it was.
        if (horizontal == text_align::Left)
            currentPosition_.x += logicalAdvance;
        else if (horizontal == text_align::Right)
            currentPosition_.x -= logicalAdvance;
    }
    return true;
}

bool DrawContext::textOut(Point p, std::string_view bytes) {
    return textOut(p, std::u32string_view(decode(bytes)));
}

bool DrawContext::textOut(Point p, std::u16string_view text) {
    std::u32string characters;
    decodeUtf16(text, characters);
    return textOut(p, std::u32string_view(characters));
}

Size DrawContext::textExtent(std::u32string_view text) {
    const RealisedFont* current = font();
    if (!current)
        return {};
    const int advance = FontSystem::forThread().glyphCache()->LayOut(*current->face, text).advance;
    // Width is the advance and height is the cell height, both in logical units. With no usable
    // font, the result is an empty Size.
    return {advanceToLogical(advance), lengthToLogical(current->metrics.CellHeight())};
}

Size DrawContext::textExtent(std::string_view bytes) {
    return textExtent(std::u32string_view(decode(bytes)));
}

Size DrawContext::textExtent(std::u16string_view text) {
    std::u32string characters;
    decodeUtf16(text, characters);
    return textExtent(std::u32string_view(characters));
}

TextMetrics DrawContext::textMetrics() {
    const RealisedFont* current = font();
    if (!current)
        return {};
    TextMetrics metrics;
    metrics.ascent = lengthToLogical(current->metrics.ascent);
    metrics.descent = lengthToLogical(current->metrics.descent);
    metrics.height = lengthToLogical(current->metrics.CellHeight());
    // A negative internal leading is reported as 0.
    metrics.internalLeading = lengthToLogical(std::max(0, current->internalLeading()));
    metrics.externalLeading = lengthToLogical(current->metrics.externalLeading);
    metrics.averageCharWidth = lengthToLogical(current->averageCharWidth);
    return metrics;
}

} // namespace quill
