/*
 * Typesets one formula group. The group's bytes are parsed into a FormulaNode tree, and a
 * FormulaSetter walks the tree once to measure; when drawing, it walks it again to place every
 * node. The measuring walk records each compound node's box by node address. The drawing walk uses
 * those boxes where a node must know its children's size before placing them. Both walks start
 * from identical copies of the style, so commands inside the formula change it at the same points
 * each time. Finally, the measured extent is written into the caller's style record.
 */
#include "framework/richtext/DrawFormula.h"

#include "framework/richtext/ClampedInt.h"
#include "framework/richtext/FormulaTree.h"
#include "framework/richtext/RunReader.h"
#include "framework/richtext/TextStyle.h"
#include "platform/gdi/KDC.h"

#include <algorithm>
#include <unordered_map>

namespace {

using quill::clampedInt;

using Kind = FormulaNode::Kind;

constexpr const char* kTextFace = "Times New Roman";
// Signs are drawn in the symbol font's set, whose face is "Symbol".
constexpr uint8_t kSignSet = 0x62;
constexpr uint8_t kProductDot = '.';

// Proportions of the current height, as tenths.
constexpr int kScriptSizeTenths = 7;
constexpr int kSuperscriptRiseTenths = 4;
constexpr int kSubscriptDropTenths = 2;
constexpr int kAxisTenths = 3;

struct Box {
    int width = 0;
    int ascent = 0;
    int descent = 0;
};

// Worked in 64 bits so a large height cannot overflow. For example, a height of 20 at 7 tenths
// gives 14.
int tenthsOf(int height, int tenths) {
    return int((long long)height * tenths / 10);
}

// Sets a formula tree in two walks: a measuring walk that records every
// node's box, then (when drawing) a drawing walk that places each node by
// the boxes. Both walks carry the style through the nodes in the same
// order, so a command inside the formula acts alike in both.
class FormulaSetter {
public:
    FormulaSetter(KDC& dc, RichTextOutput output) : dc_(dc), output_(output) {}

    Box Set(const FormulaNode& node, TextStyle& style, int x, int y) {
        switch (node.kind) {
        case Kind::Row:
            return SetRow(node, style, x, y);
        case Kind::Text:
            return SetText(
                KSlice::OfBytes(node.bytes.data(), int(node.bytes.size()), 0, node.set, node.set),
                style, x, y);
        case Kind::Sign:
            return SetText(KSlice::OfBytes(node.bytes.data(), 1, 1, kSignSet, kSignSet), style, x,
                           y);
        case Kind::Product:
            return SetProduct(style, x, y);
        case Kind::Fraction:
            return SetFraction(node, style, x, y);
        case Kind::Scripts:
            return SetScripts(node, style, x, y);
        }
        return {};
    }

    [[nodiscard]] int ExternalLeading() const { return externalLeading_; }
    void StartDrawing() { output_ = RichTextOutput::Draw; }

private:
    [[nodiscard]] bool Measuring() const { return output_ == RichTextOutput::MeasureOnly; }

    // Boxes are stored only while measuring, and the drawing walk finds them by node address. That
    // works because the tree lives for the whole DrawFormula call.
    Box Remember(const FormulaNode& node, Box box) {
        if (Measuring())
            boxes_[&node] = box;
        return box;
    }
    // An unknown node gives an empty box.
    [[nodiscard]] Box Recalled(const FormulaNode& node) const {
        const auto found = boxes_.find(&node);
        return found == boxes_.end() ? Box{} : found->second;
    }

    // Children are set left to right, each starting where the one before ended. For example,
    // widths 10 and 15 from x = 100 put the second at 110, for a width of 25. The ascent and
    // descent are the largest among the children.
    Box SetRow(const FormulaNode& row, TextStyle& style, int x, int y) {
        Box box;
        long long pen = x;
        for (const FormulaNode& child : row.children) {
            const Box part = Set(child, style, clampedInt(pen), y);
            pen += part.width;
            box.ascent = std::max(box.ascent, part.ascent);
            box.descent = std::max(box.descent, part.descent);
        }
        box.width = clampedInt(pen - x);
        return Remember(row, box);
    }

    // DrawRichText measures or draws according to output_ and reports back through the style's
    // last-draw fields. Since the style is shared, a change it makes carries on to the following
    // nodes.
    Box SetText(const KSlice& text, TextStyle& style, int x, int y) {
        DrawRichText(dc_, x, y, text, style, output_);
        externalLeading_ = std::max(externalLeading_, style.lastExternalLeading);
        return {style.lastWidth, style.lastAscent, style.lastDescent};
    }

    // For example, at height 20 the dot is raised by 5, so its descent of 4 becomes 0. The ascent
    // is left as measured.
    Box SetProduct(TextStyle& style, int x, int y) {
        const int rise = style.ScaledHeight() / 4;
        const Box dot = SetText(KSlice::OfBytes(&kProductDot, 1, 1), style, x, y - rise);
        return {dot.width, std::max(dot.ascent, 0), std::max(dot.descent - rise, 0)};
    }

    Box SetFraction(const FormulaNode& fraction, TextStyle& style, int x, int y) {
        const FormulaNode& numerator = fraction.children[0];
        const FormulaNode& denominator = fraction.children[1];
        const int height = std::max(1, style.ScaledHeight());
        const int bar = std::max(1, height / 14);
        const int gap = std::max(1, height / 10);
        // For example, at height 20 the bar is 1 pixel thick and the gap is 2, so the bar top is y
        // - 6.
        const int barTop = y - tenthsOf(height, kAxisTenths) - bar / 2;

        Box over;
        Box under;
        // While measuring, the parts are set at the origin only to get their boxes. While drawing,
        // the stored boxes are used, so each part is still set once per walk and style changes
        // happen in the same order.
        if (Measuring()) {
            over = Set(numerator, style, 0, 0);
            under = Set(denominator, style, 0, 0);
        } else {
            over = Recalled(numerator);
            under = Recalled(denominator);
        }
        // For example, a numerator 30 wide (ascent 14, descent 4) over a denominator 20 wide (same
        // heights) gives width 34, baselines at y - 12 and y + 11, ascent 26 and descent 15.
        const int width = std::max(over.width, under.width) + 2 * gap;
        const int overBaseline = barTop - gap - over.descent;
        const int underBaseline = barTop + bar + gap + under.ascent;
        if (!Measuring()) {
            // Each part is centred in the width; in the example, the offsets are 2 and 7.
            Set(numerator, style, x + (width - over.width) / 2, overBaseline);
            Set(denominator, style, x + (width - under.width) / 2, underBaseline);
            const uint32_t colour = dc_.Context() ? dc_.Context()->textColour() : 0;
            dc_.FillRect(x + gap / 2, barTop, x + width - 1 - gap / 2, barTop + bar - 1, colour);
        }
        Box box;
        box.width = width;
        box.ascent = std::max(0, y - (overBaseline - over.ascent));
        box.descent = std::max(0, underBaseline + under.descent - y);
        return Remember(fraction, box);
    }

    Box SetScripts(const FormulaNode& scripts, TextStyle& style, int x, int y) {
        const FormulaNode& base = scripts.children[0];
        const int height = std::max(1, style.ScaledHeight());
        const Box baseBox = Set(base, style, x, y);
        // Scripts are set smaller, in a style of their own.
        TextStyle scriptStyle = style;
        // The script height is taken from the already scaled height, so the scale is reset to 1/1
        // to keep it from being applied twice.
        scriptStyle.height = std::max(1, tenthsOf(height, kScriptSizeTenths));
        scriptStyle.scaleNumerator = 1;
        scriptStyle.scaleDenominator = 1;
        // For example, height 20 gives scripts 14 high, raised by 8 or lowered by 4.
        const int rise = tenthsOf(height, kSuperscriptRiseTenths);
        const int drop = tenthsOf(height, kSubscriptDropTenths);
        const int scriptX = clampedInt((long long)x + baseBox.width);
        // Each script works on its own copy, so a change inside the superscript reaches neither
        // the subscript nor the text after the formula.
        TextStyle superStyle = scriptStyle;
        const Box super = Set(scripts.children[1], superStyle, scriptX, y - rise);
        TextStyle subStyle = scriptStyle;
        const Box sub = Set(scripts.children[2], subStyle, scriptX, y + drop);

        Box box;
        box.width = clampedInt((long long)baseBox.width + std::max(super.width, sub.width));
        // An empty script takes no room above or below.
        box.ascent = std::max(baseBox.ascent, super.width > 0 ? super.ascent + rise : 0);
        box.descent = std::max(baseBox.descent, sub.width > 0 ? sub.descent + drop : 0);
        return Remember(scripts, box);
    }

    KDC& dc_;
    RichTextOutput output_;
    int externalLeading_ = 0;
    std::unordered_map<const FormulaNode*, Box> boxes_;
};

} // namespace

bool DrawFormula(KDC& dc, int x, int y, const KSlice& group, TextStyle& style,
                 RichTextOutput output) {
    const uint8_t* bytes = group.Bytes();
    // A slice without bytes is parsed as an empty group.
    const FormulaNode formula = ReadFormula(
        bytes ? std::span<const uint8_t>(bytes, size_t(group.length)) : std::span<const uint8_t>());

    // The formula's text has its own face; the caller's record only
    // receives the extent.
    TextStyle formulaStyle = style;
    formulaStyle.faceName = kTextFace;

    // The setter always starts in measuring mode, and a second walk follows only for Draw.
    FormulaSetter setter(dc, RichTextOutput::MeasureOnly);
    TextStyle measuring = formulaStyle;
    const Box box = setter.Set(formula, measuring, x, y);
    if (output == RichTextOutput::Draw) {
        setter.StartDrawing();
        // A fresh copy, so the drawing walk starts from the same style the measuring walk started
        // from.
        TextStyle drawing = formulaStyle;
        setter.Set(formula, drawing, x, y);
    }

    // Only the last-draw fields and the box are written; nothing else in the caller's style
    // changes.
    style.lastX = x;
    style.lastBaseline = y;
    style.lastWidth = box.width;
    style.lastAscent = box.ascent;
    style.lastDescent = box.descent;
    style.lastExternalLeading = setter.ExternalLeading();
    // For example, x 100, y 50, width 34, ascent 26 and descent 15 give the box 100, 24 to 133,
    // 64.
    style.box = {x, y - box.ascent, x + box.width - 1, y + box.descent - 1};
    return dc.IsValid();
}
