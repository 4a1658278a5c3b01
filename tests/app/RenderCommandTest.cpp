/*
 * Runs the --render command end to end on caffeine.mol and checks the files it writes and the
 * messages it gives. Each test gets its own folder under the googletest temporary directory, named
 * after the test and removed afterwards. Render captures both streams around one runCommandLine
 * call, keeps standard output in output_ and hands standard error back on request. Tests skip when
 * the shared molecule is absent.
 */
#include "app/RenderCommand.h"
#include "app/CommandLine.h"

#include "TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class RenderCommandTest : public testing::Test {
protected:
    // The folder is made before the data check, so a skipped test still leaves a folder for
    // TearDown to remove.
    void SetUp() override {
        folder_ = fs::path(testing::TempDir()) /
                  ("quill-render-" +
                   std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(folder_);
        molecule_ = quill::test::testDataFile("readers/caffeine.mol");
        if (molecule_.empty() || !fs::exists(molecule_))
            GTEST_SKIP() << "shared test file caffeine.mol is missing (QUILL_TESTDATA)";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The string views point into arguments, which lives until the call returns, so they stay
    // valid while the command runs.
    int Render(std::vector<std::string> arguments, std::string* error = nullptr) {
        std::vector<std::string_view> views(arguments.begin(), arguments.end());
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const int result = quill::runCommandLine(views);
        output_ = testing::internal::GetCapturedStdout();
        const std::string message = testing::internal::GetCapturedStderr();
        if (error)
            *error = message;
        return result;
    }

    // Reads the whole file as bytes. A missing file gives an empty vector, which the callers test
    // for.
    static std::vector<unsigned char> bytesOf(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path folder_;
    fs::path molecule_;
    std::string output_;
};

// True when bytes begin with prefix. Each char is converted to unsigned before comparing, so bytes
// of 0x80 and above match where char is signed.
bool startsWith(const std::vector<unsigned char>& bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                      [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
}

// A real molecule, drawn and written in each of the nine formats.
TEST_F(RenderCommandTest, WritesEveryFormatWithItsSignature) {
    // Each extension paired with the first bytes its file must start with. Entries holding zero
    // bytes are built with an explicit length, since a string_view made from a bare literal stops
    // at the first zero.
    const struct {
        const char* extension;
        std::string_view signature;
    } formats[] = {
        {".bmp", "BM"},
        {".jpg", "\xFF\xD8\xFF"},
        {".png", "\x89PNG\r\n\x1A\n"},
        {".gif", "GIF8"},
        {".tif", "II*\0"},
        {".ico", std::string_view("\0\0\1\0", 4)},
        {".tga", std::string_view("\0\0\x0A", 3)},
        {".pcx", "\x0A"},
        {".jp2", std::string_view("\0\0\0\x0CjP  ", 8)},
    };
    // No --format is given, so the image format comes from the output extension alone. Every file
    // is drawn at 64 by 48 in sphere mode.
    for (const auto& format : formats) {
        const fs::path out = folder_ / (std::string("caffeine") + format.extension);
        std::string error;
        EXPECT_EQ(Render({"--render", out.string(), "--size", "64x48", "--mode", "sphere",
                          molecule_.string()},
                         &error),
                  0)
            << error;
        const std::vector<unsigned char> bytes = bytesOf(out);
        EXPECT_FALSE(bytes.empty()) << format.extension;
        EXPECT_TRUE(startsWith(bytes, format.signature)) << format.extension;
    }
    // TGA files end with their own signature.
    const std::vector<unsigned char> tga = bytesOf(folder_ / "caffeine.tga");
    // The footer is given a length so its final zero byte counts, and it is compared with the last
    // 18 bytes of the file.
    const std::string_view footer("TRUEVISION-XFILE.\0", 18);
    ASSERT_GE(tga.size(), footer.size());
    EXPECT_TRUE(
        std::equal(footer.begin(), footer.end(), tga.end() - std::ptrdiff_t(footer.size()),
                   [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; }));
}

TEST_F(RenderCommandTest, FramesAreTimedAndTheFormatCanBeForced) {
    const fs::path out = folder_ / "picture.data";
    // Forced format 3 must write PNG bytes despite the .data extension. With --frames the command
    // also prints a JSON timing line with the frame count, median and maximum in milliseconds.
    ASSERT_EQ(Render({"--render", out.string(), "--format", "3", "--frames", "3", "--size", "48x32",
                      "--stereo", "--background", "102030", molecule_.string()}),
              0);
    EXPECT_TRUE(startsWith(bytesOf(out), "\x89PNG"));
    EXPECT_NE(output_.find("{\"frames\": 3, \"median_ms\": "), std::string::npos) << output_;
    EXPECT_NE(output_.find("\"max_ms\": "), std::string::npos);
}

TEST_F(RenderCommandTest, FailuresSayWhatWentWrong) {
    std::string error;
    // Each failure below returns 1 and names its cause: an unreadable input, an input of no
    // molecule type, an unknown output extension, or an output folder that does not exist. A 0x0
    // size is refused as a usage error with status 2.
    EXPECT_EQ(Render({"--render", (folder_ / "a.png").string(), (folder_ / "missing.pdb").string()},
                     &error),
              1);
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    EXPECT_EQ(Render({"--render", (folder_ / "a.png").string(), (folder_ / "notes.txt").string()},
                     &error),
              1);
    EXPECT_NE(error.find("not a molecule file type"), std::string::npos) << error;
    EXPECT_EQ(Render({"--render", (folder_ / "a.xyz").string(), molecule_.string()}, &error), 1);
    EXPECT_NE(error.find("image format"), std::string::npos) << error;
    EXPECT_EQ(
        Render({"--render", (folder_ / "no" / "such" / "folder.png").string(), molecule_.string()},
               &error),
        1);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(
        Render({"--render", (folder_ / "a.png").string(), "--size", "0x0", molecule_.string()},
               &error),
        2);
    // Every line of the complaint is one line.
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1);
}

// The help text must mention each of these render options.
TEST_F(RenderCommandTest, HelpListsTheRenderOptions) {
    ASSERT_EQ(Render({"--help"}), 0);
    for (const char* option : {"--render", "--mode", "--size", "--azimuth", "--elevation", "--zoom",
                               "--stereo", "--background", "--format", "--frames"})
        EXPECT_NE(output_.find(option), std::string::npos) << option;
}

} // namespace
