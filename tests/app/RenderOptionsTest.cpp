/*
 * Tests parseRenderOptions, which turns the arguments after --render into RenderOptions, or on a
 * mistake returns nothing and fills a message. The first plain argument is the output and the next
 * is the molecule. Options may stand anywhere among them.
 */
#include "app/RenderOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quill::parseRenderOptions;
using quill::RenderOptions;

// Wraps the call so tests that need only the options can leave out the message.
std::optional<RenderOptions> parse(std::vector<std::string_view> arguments,
                                   std::string* error = nullptr) {
    std::string message;
    auto options = parseRenderOptions(arguments, message);
    if (error)
        *error = message;
    return options;
}

// The default flags equal those of ball-line mode in the list below, and the zoom reads as false
// until one is given.
TEST(RenderOptions, DefaultsAreTheProgramsStart) {
    const auto options = parse({"out.png", "mol.pdb"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->output, "out.png");
    EXPECT_EQ(options->input, "mol.pdb");
    EXPECT_EQ(options->displayFlags, 0x303);
    EXPECT_EQ(options->width, 800);
    EXPECT_EQ(options->height, 600);
    EXPECT_EQ(options->azimuth, -60);
    EXPECT_EQ(options->elevation, -20);
    EXPECT_FALSE(options->zoom);
    EXPECT_FALSE(options->stereo);
    EXPECT_EQ(options->background, 0u);
    EXPECT_EQ(options->format, 0);
    EXPECT_EQ(options->frames, 0);
    EXPECT_EQ(options->bonds, quill::BondSource::File);
}

// --bonds distance gives FileAndDistance, which adds bonds found by distance to those of the file.
// The output name out.x is accepted, so the parser does not check extensions.
TEST(RenderOptions, EveryOption) {
    const auto options =
        parse({"out.x",        "--mode",      "volume",   "--size",   "640x480",  "--azimuth",
               "30",           "--elevation", "-45",      "--zoom",   "12.5",     "--stereo",
               "--background", "FF8000",      "--format", "3",        "--frames", "20",
               "--threads",    "3",           "--bonds",  "distance", "mol.hin"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->displayFlags, 0x008);
    EXPECT_EQ(options->width, 640);
    EXPECT_EQ(options->height, 480);
    EXPECT_EQ(options->azimuth, 30);
    EXPECT_EQ(options->elevation, -45);
    EXPECT_EQ(options->zoom, 12.5);
    EXPECT_TRUE(options->stereo);
    EXPECT_EQ(options->background, 0x0080FFu); // red in the low byte
    EXPECT_EQ(options->format, 3);
    EXPECT_EQ(options->frames, 20);
    EXPECT_EQ(options->threads, 3);
    EXPECT_EQ(options->bonds, quill::BondSource::FileAndDistance);
    EXPECT_EQ(quill::bondSourceOfName("file"), quill::BondSource::File);
    // Each --mode name with the display flags it selects.
    for (const auto& [name, flags] :
         std::vector<std::pair<std::string_view, int32_t>>{{"sphere", 0x001},
                                                           {"line-label", 0x700},
                                                           {"ball-line", 0x303},
                                                           {"ball-cylinder", 0x103},
                                                           {"translucent", 0x305},
                                                           {"volume", 0x008}})
        EXPECT_EQ(quill::displayFlagsOfMode(name), flags);
}

// The refusals show the bounds: a size must be WxH with both sides positive and below 99999,
// format 10 is out of range, zero frames or threads are refused, and a zoom of 90 is too wide.
TEST(RenderOptions, MistakesAreNamed) {
    const struct {
        std::vector<std::string_view> arguments;
        const char* mentions;
    } cases[] = {
        {{}, "output"},
        {{"--mode", "sphere"}, "output"},
        {{"out.png"}, "no molecule"},
        {{"out.png", "a.pdb", "b.pdb"}, "more than one"},
        {{"out.png", "--mode", "cartoon", "a.pdb"}, "cartoon"},
        {{"out.png", "--size", "800", "a.pdb"}, "800"},
        {{"out.png", "--size", "0x600", "a.pdb"}, "0x600"},
        {{"out.png", "--size", "99999x600", "a.pdb"}, "99999x600"},
        {{"out.png", "--background", "12345G", "a.pdb"}, "12345G"},
        {{"out.png", "--format", "10", "a.pdb"}, "10"},
        {{"out.png", "--frames", "0", "a.pdb"}, "--frames"},
        {{"out.png", "--threads", "0", "a.pdb"}, "--threads"},
        {{"out.png", "--zoom", "90", "a.pdb"}, "--zoom"},
        {{"out.png", "a.pdb", "--azimuth"}, "needs a value"},
        {{"out.png", "--spin", "a.pdb"}, "unknown option"},
        {{"out.png", "--bonds", "guess", "a.pdb"}, "guess"},
    };
    // Each case must fail, and its message must contain the given text, usually the offending
    // value or option; a trailing option with no value is reported as needing one.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.arguments, &error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

} // namespace
