#include "framework/richtext/StyleCommands.h"
#include "framework/richtext/TextStyle.h"
#include "platform/Surface.h"
#include "platform/draw/DrawContext.h"
#include "platform/gdi/KDC.h"

#include <gtest/gtest.h>

#include <string_view>

namespace quill::test {
namespace {

constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kRed = 0x0000FF;

// A style, the colours and the start height the commands act on.
struct Commands {
    TextStyle style;
    TextColours colours{kBlue, 0x00FF00, BackgroundMode::Opaque};
    int startHeight = 20;

    explicit Commands(KDC* dc = nullptr) : style(dc) {}

    Commands& Read(std::string_view run) {
        ReadStyleCommands(std::span(reinterpret_cast<const uint8_t*>(run.data()), run.size()),
                          style, colours, startHeight);
        return *this;
    }
    [[nodiscard]] std::string Face() const { return style.faceName.ToUtf8(); }
};

TEST(StyleCommandsTest, FlagLettersSetWithoutASignAndClearOnlyWithMinus) {
    struct Case {
        std::string_view run;
        uint8_t flags;
    };
    const Case cases[] = {
        {"b", text_style::Bold},
        {"b+", text_style::Bold},
        {"bu", text_style::Bold | text_style::Underline}, // another letter after "b"
        {"b-", 0},
        {"b+b-", 0},
        {"b-b", text_style::Bold},
        {"i+e+P", text_style::Italic | text_style::Engraved | text_style::FallbackItalic},
        {"u+b+i+e+P+u-",
         text_style::Bold | text_style::Italic | text_style::Engraved | text_style::FallbackItalic},
        {"bx", text_style::Bold}, // unknown letters are passed over
    };
    for (const Case& test : cases) {
        Commands commands;
        EXPECT_EQ(commands.Read(test.run).style.flags, test.flags) << test.run;
    }
}

TEST(StyleCommandsTest, ColoursByIndexAndByHexWords) {
    EXPECT_EQ(Commands().Read("C09").colours.text, kRed) << "index 09 is (255, 0, 0)";
    EXPECT_EQ(Commands().Read("B0C").colours.background, kBlue);
    EXPECT_EQ(Commands().Read("C#102030").colours.text, 0x302010u) << "RRGGBB read as R, G, B";
    EXPECT_EQ(Commands().Read("C@a0B0c0").colours.text, 0xC0B0A0u) << "either case of hex";
    EXPECT_EQ(Commands().Read("C#zz0000").colours.text, 0x000000u) << "other bytes count as 0";
    EXPECT_EQ(Commands().Read("C0g").colours.text, 0x000000u) << "index 00";
}

// "C10": index 0x10 is beyond the table, so nothing is consumed; "1" is
// then an unknown letter and "0" resets the style and the colours.
TEST(StyleCommandsTest, AnIndexBeyondTheTableIsReadAsCommands) {
    Commands commands;
    commands.style.flags = text_style::Bold;
    commands.style.height = 30;
    commands.Read("C10");
    EXPECT_EQ(commands.colours, TextColours{}) << "black on white, transparent";
    EXPECT_EQ(commands.style.flags, 0);
    EXPECT_EQ(commands.style.height, TextStyle::kDefaultHeight);
}

TEST(StyleCommandsTest, ArgumentsThatDoNotFitAreNotConsumed) {
    // "#12" cannot hold six digits: "#", "1" and "2" are read as commands.
    Commands shortHex;
    shortHex.Read("C#12b");
    EXPECT_EQ(shortHex.colours.text, kBlue);
    EXPECT_EQ(shortHex.style.flags, text_style::Bold);
    // A letter needing an argument as the last byte ends the run quietly.
    for (std::string_view run : {"C", "B", "T", "F", "H", "h", "bC"}) {
        Commands commands;
        commands.Read(run);
        EXPECT_EQ(commands.colours.text, kBlue) << run;
    }
    // Two of three digits: the height stays, the digits are commands ("0"
    // resets, which brings the default height).
    Commands shortHeight;
    shortHeight.style.height = 50;
    shortHeight.Read("H0");
    EXPECT_EQ(shortHeight.style.height, TextStyle::kDefaultHeight);
}

TEST(StyleCommandsTest, BackgroundModeLetters) {
    Commands commands;
    EXPECT_EQ(commands.Read("TT").colours.backgroundMode, BackgroundMode::Transparent);
    EXPECT_EQ(commands.Read("TO").colours.backgroundMode, BackgroundMode::Opaque);
    EXPECT_EQ(commands.Read("TXb").colours.backgroundMode, BackgroundMode::Opaque);
    EXPECT_EQ(commands.style.flags, text_style::Bold) << "the letter after T is its argument";
}

TEST(StyleCommandsTest, FaceNamesByLetterAndInBrackets) {
    Commands letters;
    letters.Read("FAb+");
    EXPECT_EQ(letters.Face(), "Arial");
    EXPECT_EQ(letters.style.flags, text_style::Bold) << "FAb+ is the face, then bold";
    EXPECT_EQ(Commands().Read("FT").Face(), "Times New Roman");
    EXPECT_EQ(Commands().Read("F<Courier New>b").Face(), "Courier New");
    EXPECT_EQ(Commands().Read("F[DejaVu Sans]").Face(), "DejaVu Sans");
    EXPECT_EQ(Commands().Read("F<Open to the end").Face(), "Open to the end");

    // An unknown letter empties the face and is then read as a command.
    Commands unknown;
    unknown.Read("FCFb");
    EXPECT_EQ(unknown.Face(), "");
    EXPECT_EQ(unknown.style.flags, text_style::Bold);
}

// H024 sets the height; H000 brings back the height the draw began with
// (the start height), not the default one.
TEST(StyleCommandsTest, HeightsAndTheStartHeight) {
    Commands commands;
    commands.style.height = 20;
    commands.startHeight = 20;
    EXPECT_EQ(commands.Read("H024").style.height, 24);
    EXPECT_EQ(commands.Read("H000").style.height, 20);
    EXPECT_EQ(commands.Read("H1A0").style.height, 200) << "hex digits, decimal weights";
    EXPECT_EQ(commands.Read("h000").style.height, 20);
}

// h100 is ten points: 100 x 96 / 720 = 13 pixels, 100 x 254 / 720 = 35
// tenths of a millimetre, 100 x 254 / 72 = 352 hundredths (truncated).
TEST(StyleCommandsTest, PointHeightsFollowTheMapModeOfTheContext) {
    Surface surface(4, 4, 0xFFFFFF);
    KDC dc(wholeSurfaceTarget(surface));
    EXPECT_EQ(Commands(&dc).Read("h100").style.height, 13);
    dc.SetMapMode(MapMode::LoMetric);
    EXPECT_EQ(Commands(&dc).Read("h100").style.height, 35);
    dc.SetMapMode(MapMode::HiMetric);
    EXPECT_EQ(Commands(&dc).Read("h100").style.height, 352);

    // A reset on a metric context is ten points too.
    dc.SetMapMode(MapMode::LoMetric);
    Commands metric(&dc);
    metric.style.height = 99;
    EXPECT_EQ(metric.Read("0").style.height, 35);
}

TEST(StyleCommandsTest, AnyBytesAreSafe) {
    // Every byte value after every command letter, at the end of the run
    // and before it.
    for (int letter : {'0', 'C', 'B', 'T', 'F', 'H', 'h', 'u', 'b'}) {
        for (int byte = 0; byte < 256; ++byte) {
            const char run[] = {char(letter), char(byte), '<', char(byte)};
            Commands commands;
            commands.Read(std::string_view(run, sizeof run));
            commands.Read(std::string_view(run, 2));
        }
    }
}

} // namespace
} // namespace quill::test
