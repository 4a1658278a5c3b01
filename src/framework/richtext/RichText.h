#pragma once

// Drawing text whose characters carry their character sets, with style
// commands, formulas, vector marks and visible control characters carried
// in the string itself. See docs/richtext.md.

#include "base/Geometry.h"
#include "base/KSlice.h"
#include "framework/richtext/TextStyle.h"

#include <cstdint>
#include <string_view>

class KDC;
class KStr;

// Whether a rich-text walk puts pixels on the context or only measures.
enum class RichTextOutput : uint8_t { Draw, MeasureOnly };

// Alignment flags of DrawRichTextInRect.
namespace rich_align {
constexpr uint32_t HorizontalMask = 0x000F;
constexpr uint32_t Centre = 0x0000;
constexpr uint32_t Left = 0x0001; // (every value but Centre and Right)
constexpr uint32_t Right = 0x0002;
constexpr uint32_t VerticalMask = 0x00F0;
constexpr uint32_t VerticalCentre = 0x0000;
constexpr uint32_t Top = 0x0010;
constexpr uint32_t Bottom = 0x0020;
constexpr uint32_t BaselineOnTop = 0x0030; // (every other vertical value)
// Draws text too long for the rectangle whole instead of shortening it.
constexpr uint32_t WholeText = 0x8000;
} // namespace rich_align

// Draws (or with MeasureOnly only measures) the text with its left end at x
// and its baseline at y, in the context's coordinates. Each run of one
// character set is drawn with a font for that set; runs of the private sets
// carry commands, formulas, marks and control characters. The style record
// gives the style, is changed as the text's commands say, and receives the
// extent: box, last origin, width, ascent, descent and external leading.
// Measuring walks exactly as drawing does, so the widths agree; it changes
// nothing on the context. Drawing leaves the context's text colour,
// background colour and background mode as the text's commands set them,
// and its selected objects as they were. False without a context.
//
// The context is expected to place text by its baseline on a transparent
// background, as every KDC does.
bool DrawRichText(KDC& dc, int x, int y, const KSlice& text, TextStyle& style,
                  RichTextOutput output = RichTextOutput::Draw);
bool DrawRichText(KDC& dc, int x, int y, const KStr& text, TextStyle& style,
                  RichTextOutput output = RichTextOutput::Draw);

// DrawRichText at (0, 0), measuring only.
bool MeasureRichText(KDC& dc, const KSlice& text, TextStyle& style);
bool MeasureRichText(KDC& dc, const KStr& text, TextStyle& style);

// DrawRichText with a fresh style record made for the context.
bool DrawRichTextAt(KDC& dc, int x, int y, const KSlice& text);
bool DrawRichTextAt(KDC& dc, int x, int y, const KStr& text);

// Fits the text into the rectangle (inclusive) by the alignment flags,
// moved by offset: text wider than the rectangle is shortened, a character
// at a time, until it measures less than the width - 6, and followed by
// three black dots (unless rich_align::WholeText). Returns the point drawn
// at (x, baseline), or (0, 0) when nothing was drawn (an empty text or an
// empty rectangle). The style record receives the drawn text's extent.
quill::Point DrawRichTextInRect(KDC& dc, const TextRect& rect, const KSlice& text, TextStyle& style,
                                uint32_t alignment, quill::Point offset = {});
quill::Point DrawRichTextInRect(KDC& dc, const TextRect& rect, const KStr& text, TextStyle& style,
                                uint32_t alignment, quill::Point offset = {});

// ---- writing rich text

// Appends a run of style commands ("b+", "C09", "F<Courier New>H014").
void AppendStyleCommands(KStr& text, std::string_view commands);
// Appends one vector mark (DrawMark's codes, e.g. mark_code::Ring).
void AppendMark(KStr& text, uint16_t code);
