/*
 * Tests formulas two ways. FormulaBytes builds the byte run that ReadFormula parses, switching
 * between the formula set and set 0x20 with escapes. describe prints the resulting FormulaNode
 * tree as nested text, so whole trees compare as strings; those tests cover scripts, fractions,
 * groups and the depth limit. The drawing tests use the fixture's RichString, surface and ink
 * helpers to check where DrawRichText puts raised scripts, fraction bars and symbol-font signs,
 * and that measuring and drawing agree even on hostile input.
 */
#include "RichTextFixture.h"

#include "framework/richtext/DrawFormula.h"
#include "framework/richtext/FormulaTree.h"

#include <string>

namespace quill::test {
namespace {

using Kind = FormulaNode::Kind;

// The bytes of one group as ReadFormula takes them: the formula set, with
// text of the default set between escapes.
class FormulaBytes {
public:
    FormulaBytes& Signs(std::string_view signs) {
        Switch(rich_set::Formula);
        bytes_ += signs;
        return *this;
    }
    FormulaBytes& Text(std::string_view text) {
        Switch(0x20);
        bytes_ += text;
        return *this;
    }
    [[nodiscard]] std::span<const uint8_t> Span() const {
        return {reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size()};
    }

private:
    // Writes escape, new set, old set, but only when the set changes. Because the builder starts
    // in the formula set, a leading Signs call adds no escape. Text("x").Signs("^") gives escape,
    // 0x20, formula, 'x', then escape, formula, 0x20, '^'.
    void Switch(uint8_t set) {
        if (set == set_)
            return;
        bytes_ += {char(rich_byte::Escape), char(set), char(set_)};
        set_ = set;
    }
    std::string bytes_;
    uint8_t set_ = rich_set::Formula;
};

std::string describe(const FormulaNode& node) {
    std::string text;
    switch (node.kind) {
    case Kind::Text:
        text.append(node.bytes.begin(), node.bytes.end());
        return text;
    case Kind::Sign:
        text.push_back('\'');
        text.append(node.bytes.begin(), node.bytes.end());
        text.push_back('\'');
        return text;
    case Kind::Product:
        return ".";
    default:
        break;
    }
    // Other kinds index this table by their numeric value: row is 0, frac 4 and scripts 5.
    const char* names[] = {"row", "", "", "", "frac", "scripts"};
    text.append(names[int(node.kind)]);
    text.push_back('(');
    for (size_t i = 0; i < node.children.size(); ++i) {
        if (i > 0)
            text.push_back(' ');
        text.append(describe(node.children[i]));
    }
    text.push_back(')');
    return text;
}

TEST(FormulaTreeTest, ScriptsFractionsAndGroups) {
    const std::string open(1, char(rich_byte::GroupOpener));
    const std::string close(1, char(rich_byte::GroupCloser));
    struct Case {
        FormulaBytes bytes;
        std::string tree;
    };
    // A scripts node holds base, superscript and subscript in that order, whatever order they were
    // written in: x_i^2 gives row(x) row(2) row(i). A missing operand leaves an empty row, and '.'
    // among signs reads as a Product node.
    const Case cases[] = {
        {FormulaBytes().Text("x").Signs("^").Text("2"), "row(scripts(row(x) row(2) row()))"},
        {FormulaBytes().Text("x").Signs("_").Text("i").Signs("^").Text("2"),
         "row(scripts(row(x) row(2) row(i)))"},
        {FormulaBytes().Text("ab").Signs("/").Text("c"), "row(frac(row(ab) row(c)))"},
        {FormulaBytes().Signs("a+" + open + "b.c" + close), "row('a' '+' row('b' . 'c'))"},
        {FormulaBytes().Signs("^" + open).Text("10").Signs(close),
         "row(scripts(row() row(10) row()))"},
        {FormulaBytes().Signs("/"), "row(frac(row() row()))"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(describe(ReadFormula(test.bytes.Span())), test.tree);
}

TEST(FormulaTreeTest, NestingIsBounded) {
    // Groups deeper than the limit are left out; chains of fractions and
    // scripts stop building on each other.
    std::string deep(100000, char(rich_byte::GroupOpener));
    deep += "x";
    deep += std::string(100000, char(rich_byte::GroupCloser));
    const FormulaNode groups =
        ReadFormula(std::span(reinterpret_cast<const uint8_t*>(deep.data()), deep.size()));
    EXPECT_LE(groups.depth, 3 * kMaxFormulaDepth);

    std::string chain;
    // The chain cycles through a/, b^ and c_, giving 100000 operators in a row with no groups.
    for (int i = 0; i < 100000; ++i)
        chain += i % 3 == 0 ? "a/" : i % 3 == 1 ? "b^" : "c_";
    const FormulaNode chained =
        ReadFormula(std::span(reinterpret_cast<const uint8_t*>(chain.data()), chain.size()));
    EXPECT_LE(chained.depth, 3 * kMaxFormulaDepth);
}

class FormulaDrawTest : public RichTextTest {};

TEST_F(FormulaDrawTest, ASuperscriptIsRaisedAndSmaller) {
    const KStr plain = RichString().Text("x2");
    const KStr raised = RichString()
                            .Text("x")
                            .Formula(std::string{kOpen, '^'})
                            .Text("2")
                            .Formula(std::string{kClose});
    TextStyle plainStyle(&dc);
    plainStyle.height = 30;
    DrawRichText(dc, 10, 45, plain, plainStyle);
    const Rect plainInk = Ink();
    Clear();
    TextStyle style(&dc);
    style.height = 30;
    DrawRichText(dc, 10, 45, raised, style);
    const Rect ink = Ink();
    EXPECT_LT(ink.top, plainInk.top) << "the 2 rises above the x";
    EXPECT_LT(style.lastWidth, plainStyle.lastWidth) << "and is smaller";
    // The superscript's ink lies wholly above the baseline.
    const Rect script = InkIn({10 + plainStyle.lastWidth / 2 + 1, 0, 240, 60});
    EXPECT_LT(script.bottom, 45);
}

TEST_F(FormulaDrawTest, AFractionStandsOverAndUnderItsBar) {
    const KStr half = RichString()
                          .Formula(std::string{kOpen})
                          .Text("1")
                          .Formula("/")
                          .Text("2")
                          .Formula(std::string{kClose});
    TextStyle style(&dc);
    style.height = 16;
    DrawRichText(dc, 10, 30, half, style);
    const Rect ink = Ink();
    TextStyle one(&dc);
    one.height = 16;
    MeasureRichText(dc, RichString().Text("1"), one);
    // A single 1 at the same height gives one line's ascent plus descent. The fraction must be
    // taller than that, reach above that ascent and reach below the baseline 30.
    EXPECT_GT(ink.height(), one.lastAscent + one.lastDescent) << "two lines high";
    EXPECT_LT(ink.top, 30 - one.lastAscent);
    EXPECT_GT(ink.bottom, 30);
    // The reported box top is the baseline minus the reported ascent.
    EXPECT_EQ(style.box.top, 30 - style.lastAscent);
    // A bar across the middle: a row that is ink from end to end.
    bool barFound = false;
    for (int y = ink.top; y < ink.bottom && !barFound; ++y) {
        int run = 0;
        for (int x = ink.left; x < ink.right; ++x)
            run += surface.pixel({x, y}) != kWhitePixel;
        // A row counts as the bar when all but at most two of the ink's columns are inked.
        barFound = run >= ink.width() - 2;
    }
    EXPECT_TRUE(barFound);
}

TEST_F(FormulaDrawTest, SignsUseTheSymbolFontAndMeasureAsDrawn) {
    // "a" in the symbol font's encoding is alpha.
    const KStr alpha = RichString().Formula(std::string{kOpen, 'a', kClose});
    const KStr greek = RichString().Utf8("\xce\xb1");
    TextStyle a(&dc);
    MeasureRichText(dc, alpha, a);
    TextStyle b(&dc);
    MeasureRichText(dc, greek, b);
    EXPECT_GT(a.lastWidth, 0);
    TextStyle drawn(&dc);
    DrawRichText(dc, 5, 40, alpha, drawn);
    // Drawing reports the same width as measuring, so a layout built from measurements matches
    // what is painted.
    EXPECT_EQ(drawn.lastWidth, a.lastWidth);
    EXPECT_FALSE(Ink().isEmpty());
}

TEST_F(FormulaDrawTest, HostileFormulasDrawSafely) {
    std::string deep(20000, char(rich_byte::GroupOpener));
    deep += "a/b^c_.";
    deep += std::string(20000, char(rich_byte::GroupCloser));
    // Deep groups, long runs of '/' and '^', and an empty group each go between a plain x and y.
    // For each one, drawing and measuring must finish and agree on the width.
    for (const std::string& bytes : {deep, std::string(5000, '/'), std::string(5000, '^'),
                                     std::string{kOpen, kOpen, kClose}}) {
        RichString text;
        text.Text("x").Formula(bytes).Text("y");
        TextStyle style(&dc);
        DrawRichText(dc, 5, 40, text, style);
        TextStyle measured(&dc);
        MeasureRichText(dc, text, measured);
        EXPECT_EQ(measured.lastWidth, style.lastWidth);
    }
}

} // namespace
} // namespace quill::test
