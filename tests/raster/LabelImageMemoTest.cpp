#include "raster/LabelImageMemo.h"

#include "base/KStr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quill::LabelImage;

// Answers each text with an image as wide as the text is long and as high
// as the size asked for, and counts the questions.
class CountingPainter final : public quill::LabelTextPainter {
public:
    LabelImage LabelText(const KStr& text, int /*font*/, int size) override {
        ++calls;
        return {int(text.Bytes().size()), size, nullptr, 0};
    }
    int calls = 0;
};

TEST(LabelImageMemo, AsksThePainterOnlyWhenTextFaceOrSizeChanged) {
    CountingPainter painter;
    quill::LabelImageMemo memo;
    KStr text = "CA";
    EXPECT_EQ(memo.Find(3, text, 0, 12, painter).image.width, 2);
    EXPECT_EQ(memo.Find(3, text, 0, 12, painter).image.width, 2);
    EXPECT_EQ(painter.calls, 1);

    text = "OXT"; // the same string object, edited in place
    EXPECT_EQ(memo.Find(3, text, 0, 12, painter).image.width, 3);
    EXPECT_EQ(memo.Find(3, text, 0, 14, painter).image.height, 14);
    EXPECT_EQ(memo.Find(3, text, 1, 14, painter).image.width, 3);
    EXPECT_EQ(painter.calls, 4);
    // Another place keeps its own.
    EXPECT_EQ(memo.Find(0, text, 1, 14, painter).image.width, 3);
    EXPECT_EQ(painter.calls, 5);

    memo.Clear(); // a new painter: nothing kept is valid
    EXPECT_EQ(memo.Find(3, text, 1, 14, painter).image.width, 3);
    EXPECT_EQ(painter.calls, 6);
}

TEST(LabelImageMemo, LongTextsAreAlwaysAskedFor) {
    CountingPainter painter;
    quill::LabelImageMemo memo;
    const std::string longText(40, 'x');
    KStr text = longText.c_str();
    EXPECT_EQ(memo.Find(0, text, 0, 12, painter).image.width, 40);
    EXPECT_EQ(memo.Find(0, text, 0, 12, painter).image.width, 40);
    EXPECT_EQ(painter.calls, 2);
}

} // namespace
