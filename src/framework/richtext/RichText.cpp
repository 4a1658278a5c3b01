#include "framework/richtext/RichText.h"

#include "base/KCharSet.h"
#include "base/KStr.h"
#include "base/KStrFunctions.h"
#include "framework/richtext/ClampedInt.h"
#include "framework/richtext/ControlGlyphs.h"
#include "framework/richtext/DrawFormula.h"
#include "framework/richtext/DrawMark.h"
#include "framework/richtext/FontFaceTable.h"
#include "framework/richtext/RunReader.h"
#include "framework/richtext/SelectedObject.h"
#include "framework/richtext/StyleCommands.h"
#include "platform/gdi/KDC.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

using quill::clampedInt;

// Engraved text: a white copy under a grey one, up and to the left.
constexpr uint32_t kEngravedLight = 0xFFFFFF;
constexpr uint32_t kEngravedShade = 0x808080;

// What one run adds to the line.
struct RunExtent {
    int advance = 0;
    int ascent = 0;
    int descent = 0;
};

std::u16string decodeUnicodeRun(std::span<const uint8_t> bytes, uint8_t set) {
    const size_t width = size_t(KCharSet::Width(set));
    std::u16string text;
    text.reserve(bytes.size() / width);
    for (size_t i = 0; i + width <= bytes.size(); i += width) {
        uint32_t stored = 0;
        for (size_t k = 0; k < width; ++k)
            stored = stored << 8 | bytes[i + k];
        const uint32_t value = KCharSet::DecodeUnicode(stored, set);
        if (value > 0xFFFF && value <= 0x10FFFF) {
            text.push_back(char16_t(0xD800 + ((value - 0x10000) >> 10)));
            text.push_back(char16_t(0xDC00 + ((value - 0x10000) & 0x3FF)));
        } else {
            text.push_back(char16_t(value));
        }
    }
    return text;
}

// One walk over a text: runs of one set at a time, each drawn (or measured)
// by its set and advancing the pen.
class RichTextDrawer {
public:
    RichTextDrawer(KDC& dc, TextStyle& style, RichTextOutput output)
        : dc_(dc), style_(style), draw_(output == RichTextOutput::Draw), output_(output),
          fonts_(dc, quill::DrawObjectKind::Font), startHeight_(style.height) {
        if (const quill::DrawContext* context = dc.Context())
            colours_ = {context->textColour(), context->backgroundColour(),
                        context->backgroundMode()};
    }

    void Walk(int x, int y, std::span<const uint8_t> bytes, uint8_t openingSet) {
        openingSet_ = openingSet;
        // The first font: the opening set's, without the style's face or
        // flags; a plain first run draws with it.
        fonts_.Select(quill::fontOf(SelectSetFont(style_, openingSet, style_.ScaledHeight())));
        firstMetrics_ = dc_.TextMetrics();
        textAscent_ = firstMetrics_.ascent;
        textDescent_ = firstMetrics_.descent;
        externalLeading_ = firstMetrics_.externalLeading;
        int ascent = textAscent_;
        int descent = textDescent_;
        long long pen = x;

        RunReader runs(bytes, openingSet);
        while (const std::optional<TextRun> run = runs.Next()) {
            const RunExtent extent = DrawRun(*run, clampedInt(pen), y);
            pen += extent.advance;
            ascent = std::max(ascent, extent.ascent);
            descent = std::max(descent, extent.descent);
        }

        const int width = clampedInt(pen - x);
        style_.lastX = x;
        style_.lastBaseline = y;
        style_.lastWidth = width;
        style_.lastExternalLeading = externalLeading_;
        style_.lastAscent = ascent;
        style_.lastDescent = descent;
        style_.box = {x, clampedInt((long long)y - ascent), clampedInt((long long)x + width - 1),
                      clampedInt((long long)y + descent - 1)};
    }

private:
    RunExtent DrawRun(const TextRun& run, int x, int y) {
        switch (run.set) {
        case rich_set::Commands:
            ReadStyleCommands(run.bytes, style_, colours_, startHeight_);
            ApplyColours();
            return {};
        case rich_set::Formula:
            return DrawFormulaRun(run, x, y);
        case rich_set::Marks:
            return WidthOnly(
                DrawMarkRun(dc_, x, y, run.bytes, style_, textAscent_, textDescent_, draw_));
        case rich_set::Controls:
            return WidthOnly(
                DrawControlGlyphs(dc_, x, y, run.bytes, style_, textAscent_, textDescent_, draw_));
        default:
            return KCharSet::IsUnicode(run.set) ? DrawUnicodeRun(run, x, y)
                                                : DrawCodePageRun(run, x, y);
        }
    }

    // Marks, control glyphs and Unicode text leave the line's height to the
    // text around them.
    static RunExtent WidthOnly(int advance) { return {advance, 0, 0}; }

    // Commands act on the context only when drawing: a measurement leaves
    // the context as it found it.
    void ApplyColours() {
        if (!draw_)
            return;
        dc_.SetTextColour(colours_.text);
        dc_.SetBkColour(colours_.background);
        dc_.SetBkMode(colours_.backgroundMode);
    }

    // The first run, in the opening set, plain and without a face name of
    // its own, draws with the first font; every other run makes its own.
    [[nodiscard]] bool UsesFirstFont(const TextRun& run) const {
        constexpr uint8_t kFontFlags =
            text_style::Underline | text_style::Bold | text_style::Italic;
        return run.isFirst && run.set == openingSet_ && (style_.flags & kFontFlags) == 0 &&
               style_.faceName.IsEmpty();
    }

    quill::LogicalFont RunFont(uint8_t set) const {
        quill::LogicalFont font = SelectSetFont(style_, set, style_.ScaledHeight());
        font.italic = font.italic || style_.Has(text_style::Italic);
        font.weight =
            style_.Has(text_style::Bold) ? quill::font_weight::Bold : quill::font_weight::DontCare;
        font.underline = style_.Has(text_style::Underline);
        return font;
    }

    // Draws the text once, or engraved: white in place, then grey up and to
    // the left, which leaves the text colour grey.
    template <class Paint> void PaintText(int x, int y, Paint paint) {
        if (!draw_)
            return;
        if (!style_.Has(text_style::Engraved)) {
            paint(x, y);
            return;
        }
        dc_.SetTextColour(kEngravedLight);
        paint(x, y);
        dc_.SetTextColour(kEngravedShade);
        paint(x - 1, y - 1);
        colours_.text = kEngravedShade;
    }

    RunExtent DrawCodePageRun(const TextRun& run, int x, int y) {
        quill::TextMetrics metrics = firstMetrics_;
        if (!UsesFirstFont(run)) {
            quill::LogicalFont font = RunFont(run.set);
            if (!style_.faceName.IsEmpty())
                font.faceName = style_.faceName.ToUtf8();
            fonts_.Select(quill::fontOf(font));
            metrics = dc_.TextMetrics();
        }
        const std::string_view text(reinterpret_cast<const char*>(run.bytes.data()),
                                    run.bytes.size());
        const int advance = dc_.TextExtent(text).width;
        PaintText(x, y, [&](int px, int py) { dc_.TextOut(px, py, text); });
        textAscent_ = metrics.ascent;
        textDescent_ = metrics.descent;
        externalLeading_ = metrics.externalLeading;
        return {advance, metrics.ascent, metrics.descent};
    }

    // Unicode text measures by its width only: the line's height comes from
    // the first font and the other runs.
    RunExtent DrawUnicodeRun(const TextRun& run, int x, int y) {
        if (!UsesFirstFont(run)) {
            quill::LogicalFont font = RunFont(run.set);
            font.charSet = quill::font_charset::Default;
            fonts_.Select(quill::fontOf(font));
        }
        const std::u16string text = decodeUnicodeRun(run.bytes, run.set);
        const int advance = dc_.TextExtentW(text).width;
        PaintText(x, y, [&](int px, int py) { dc_.TextOutW(px, py, text); });
        return WidthOnly(advance);
    }

    RunExtent DrawFormulaRun(const TextRun& run, int x, int y) {
        const KSlice group = KSlice::OfBytes(run.bytes.data(), int(run.bytes.size()), 0,
                                             rich_set::Formula, rich_set::Formula);
        DrawFormula(dc_, x, y, group, style_, output_);
        if (draw_ && dc_.Context()) {
            // Commands inside the formula may have changed the colours.
            const quill::DrawContext& context = *dc_.Context();
            colours_ = {context.textColour(), context.backgroundColour(), context.backgroundMode()};
        }
        textAscent_ = style_.lastAscent;
        textDescent_ = style_.lastDescent;
        externalLeading_ = style_.lastExternalLeading;
        return {style_.lastWidth, style_.lastAscent, style_.lastDescent};
    }

    KDC& dc_;
    TextStyle& style_;
    bool draw_;
    RichTextOutput output_;
    // Every font made here is put back to the caller's when the walk ends.
    quill::SelectedObject fonts_;
    TextColours colours_;
    // The height when the draw began, which "H000" brings back.
    int startHeight_;
    uint8_t openingSet_ = KCharSet::Default;
    quill::TextMetrics firstMetrics_;
    // The ascent, descent and external leading of the last code-page run or
    // formula (the first font's before any): marks and control glyphs sit
    // on them.
    int textAscent_ = 0;
    int textDescent_ = 0;
    int externalLeading_ = 0;
};

KSlice wholeText(const KStr& text) {
    return From(text, 1);
}

} // namespace

bool DrawRichText(KDC& dc, int x, int y, const KSlice& text, TextStyle& style,
                  RichTextOutput output) {
    const uint8_t* bytes = text.Bytes();
    if (!bytes) {
        style.lastX = x;
        style.lastBaseline = y;
        style.lastWidth = 0;
        style.lastAscent = 0;
        style.lastDescent = 0;
        style.box = {x, y, x - 1, y - 1};
        return dc.IsValid();
    }
    RichTextDrawer drawer(dc, style, output);
    drawer.Walk(x, y, std::span<const uint8_t>(bytes, size_t(text.length)), text.openingSet);
    return dc.IsValid();
}

bool DrawRichText(KDC& dc, int x, int y, const KStr& text, TextStyle& style,
                  RichTextOutput output) {
    return DrawRichText(dc, x, y, wholeText(text), style, output);
}

bool MeasureRichText(KDC& dc, const KSlice& text, TextStyle& style) {
    return DrawRichText(dc, 0, 0, text, style, RichTextOutput::MeasureOnly);
}

bool MeasureRichText(KDC& dc, const KStr& text, TextStyle& style) {
    return MeasureRichText(dc, wholeText(text), style);
}

bool DrawRichTextAt(KDC& dc, int x, int y, const KSlice& text) {
    TextStyle style(&dc);
    return DrawRichText(dc, x, y, text, style);
}

bool DrawRichTextAt(KDC& dc, int x, int y, const KStr& text) {
    return DrawRichTextAt(dc, x, y, wholeText(text));
}

quill::Point DrawRichTextInRect(KDC& dc, const TextRect& rect, const KStr& text, TextStyle& style,
                                uint32_t alignment, quill::Point offset) {
    return DrawRichTextInRect(dc, rect, wholeText(text), style, alignment, offset);
}

void AppendStyleCommands(KStr& text, std::string_view commands) {
    // An escape byte would end the run early and break the string.
    std::string bytes(commands);
    std::erase(bytes, char(rich_byte::Escape));
    if (bytes.empty())
        return;
    KStrSegment segment;
    segment.firstSet = rich_set::Commands;
    segment.closingSet = rich_set::Commands;
    segment.bytes = reinterpret_cast<const uint8_t*>(bytes.data());
    segment.length = int(bytes.size());
    segment.count = 0; // commands are never counted as characters
    text.AppendSegment(segment);
}

void AppendMark(KStr& text, uint16_t code) {
    if ((code >> 8) == rich_byte::Escape || (code & 0xFF) == rich_byte::Escape)
        return;
    text.AppendChar(KChar(code, rich_set::Marks));
}
