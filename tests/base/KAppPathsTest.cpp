/*
 * Tests the path table that InitAppPaths builds from HOME and XDG_CONFIG_HOME: the settings
 * folder, the ini and log files, the ini beside the program and the documents folder. They also
 * cover the fallback used when the settings folder cannot be made, how AppPathItem writes into a
 * string, and that IniGetValue, IniSetValue and KIniFile use these paths. Once the table is built,
 * it stays until it is freed. The fixture therefore points both variables at a scratch folder and
 * calls FreeAppPaths around each test. Without that reset, a test would see the folders of the
 * previous one.
 */
#include "base/KAppPaths.h"

#include "FileTestFolder.h"
#include "KStrPrinter.h"
#include "base/FileSystem.h"
#include "base/IniValue.h"
#include "base/KIniFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using quill::test::FileTestFolder;

// Points HOME and XDG_CONFIG_HOME into a scratch folder for one test, so that
// nothing is written into the real settings folder, and puts them back after.
class AppPathsTest : public testing::Test {
protected:
    // The variables are saved before they are overwritten, and FreeAppPaths runs last so that the
    // next InitAppPaths reads the new values. config_ is not created here, so a test can check
    // that InitAppPaths makes the settings folder itself.
    void SetUp() override {
        SaveVariable("HOME", savedHome_);
        SaveVariable("XDG_CONFIG_HOME", savedConfig_);
        home_ = folder_ / "home";
        config_ = folder_ / "config";
        std::filesystem::create_directories(home_);
        ::setenv("HOME", home_.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
        FreeAppPaths();
    }
    // Freeing comes first so that no path into the scratch folder outlives the test. The saved
    // variables then go back, and any variable that was absent before is unset again.
    void TearDown() override {
        FreeAppPaths();
        RestoreVariable("HOME", savedHome_);
        RestoreVariable("XDG_CONFIG_HOME", savedConfig_);
    }

    // Reads a path the way a caller would, through KStr assignment. Before InitAppPaths, or for an
    // unknown selector, this gives an empty string.
    static std::string PathText(int selector) {
        KStr text;
        text = AppPathItem(selector);
        return text.ToUtf8();
    }

    // Keeps everything up to and including the last slash, so "/x/bin/base_tests" gives "/x/bin/".
    // With no slash, rfind gives npos, npos + 1 wraps to 0, and the result is empty.
    static std::string ProgramFolder() {
        const std::string module = quill::ModuleFileName();
        return module.substr(0, module.rfind('/') + 1);
    }

    FileTestFolder folder_;
    std::filesystem::path home_;
    std::filesystem::path config_;

private:
    // std::optional keeps "unset" apart from "set to an empty value", so RestoreVariable can bring
    // back exactly the state from before the test.
    static void SaveVariable(const char* name, std::optional<std::string>& saved) {
        const char* value = std::getenv(name);
        saved = value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void RestoreVariable(const char* name, const std::optional<std::string>& saved) {
        if (saved)
            ::setenv(name, saved->c_str(), 1);
        else
            ::unsetenv(name);
    }

    std::optional<std::string> savedHome_;
    std::optional<std::string> savedConfig_;
};

// With an absolute XDG_CONFIG_HOME, the settings folder is <config>/quilloscope/, and the ini and
// log files are named after the test program. With no user-dirs file, the documents folder is HOME
// itself.
TEST_F(AppPathsTest, PathsSitInTheSettingsFolderWhichIsCreated) {
    ASSERT_TRUE(InitAppPaths(KStr("")));
    const std::string settings = config_.string() + "/quilloscope/";
    EXPECT_TRUE(std::filesystem::is_directory(settings));
    EXPECT_EQ(PathText(AppPathDataDir), settings);
    EXPECT_EQ(PathText(AppPathIni), settings + "base_tests.ini");
    EXPECT_EQ(PathText(AppPathLog), settings + "base_tests.log");
    EXPECT_EQ(PathText(AppPathExeIni), ProgramFolder() + "base_tests.ini");
    EXPECT_EQ(PathText(AppPathDocDir), home_.string() + "/");
}

// user-dirs.dirs is read from the config folder, and $HOME in XDG_DOCUMENTS_DIR is expanded
// against the scratch HOME. A non-empty name passed to InitAppPaths adds a subfolder below
// quilloscope.
TEST_F(AppPathsTest, SubfolderAndDocumentsFolderOfUserDirs) {
    std::filesystem::create_directories(config_);
    std::filesystem::create_directories(home_ / "Dokumente");
    folder_.Write("config/user-dirs.dirs",
                  "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                  "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    ASSERT_TRUE(InitAppPaths(KStr("Viewer")));
    EXPECT_EQ(PathText(AppPathDataDir), config_.string() + "/quilloscope/Viewer/");
    EXPECT_EQ(PathText(AppPathDocDir), home_.string() + "/Dokumente/");
    // Built once: a second call keeps the first paths.
    ASSERT_TRUE(InitAppPaths(KStr("Other")));
    EXPECT_EQ(PathText(AppPathDataDir), config_.string() + "/quilloscope/Viewer/");
}

// A folder cannot be made where a plain file already stands, so both the data folder and the ini
// move to the folder of the executable.
TEST_F(AppPathsTest, UnusableSettingsFolderFallsBackToTheProgramFolder) {
    // A plain file stands where the settings folder would have to be made.
    const auto blocker = folder_.Write("blocker", "x");
    ::setenv("XDG_CONFIG_HOME", blocker.c_str(), 1);
    ASSERT_TRUE(InitAppPaths(KStr("")));
    EXPECT_EQ(PathText(AppPathDataDir), ProgramFolder());
    EXPECT_EQ(PathText(AppPathIni), ProgramFolder() + "base_tests.ini");
}

TEST_F(AppPathsTest, RelativeConfigHomeIsIgnored) {
    ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
    ASSERT_TRUE(InitAppPaths(KStr("")));
    EXPECT_EQ(PathText(AppPathDataDir), home_.string() + "/.config/quilloscope/");
}

// When there is no path, += leaves the target as it was, while = empties it. Selectors 0, 6 and -1
// behave the same way, and Path(7) on the table gives null.
TEST_F(AppPathsTest, FormatItemAppendsAssignsOrLeavesTheTarget) {
    KStr text;
    text = "keep";
    text += AppPathItem(AppPathIni);
    EXPECT_EQ(text, KStr("keep")) << "no paths yet";
    text = AppPathItem(AppPathIni);
    EXPECT_TRUE(text.IsEmpty());

    ASSERT_TRUE(InitAppPaths(KStr("")));
    text = "path: ";
    text += AppPathItem(AppPathLog);
    EXPECT_EQ(text.ToUtf8(), "path: " + PathText(AppPathLog));
    for (int unknown : {0, 6, -1}) {
        text = "keep";
        text += AppPathItem(unknown);
        EXPECT_EQ(text, KStr("keep"));
        text = AppPathItem(unknown);
        EXPECT_TRUE(text.IsEmpty());
    }
    ASSERT_NE(AppPaths(), nullptr);
    EXPECT_EQ(AppPaths()->Path(7), nullptr);
}

// Section and key names match without regard to case. An empty key is refused, and a missing key
// still returns true with the default value. The file is written with CRLF line ends and a blank
// line after the section.
TEST_F(AppPathsTest, IniValuesGoToThePerUserSettingsFile) {
    KStr value;
    // Before the paths exist there is no file: the default comes back.
    EXPECT_TRUE(IniGetValue(KStr("[Default]"), KStr("FileLoadFormat"), value, KStr("1")));
    EXPECT_EQ(value, KStr("1"));

    ASSERT_TRUE(InitAppPaths(KStr("")));
    EXPECT_TRUE(IniSetValue(KStr("[Default]"), KStr("LastImportDir"), KStr("/data/pdb/")));
    EXPECT_FALSE(IniSetValue(KStr("[Default]"), KStr(""), KStr("x")));
    EXPECT_TRUE(IniGetValue(KStr("[default]"), KStr("lastimportdir"), value, KStr("")));
    EXPECT_EQ(value, KStr("/data/pdb/"));
    EXPECT_TRUE(IniGetValue(KStr("[Default]"), KStr("DIB_LastExportDir"), value, KStr("none")));
    EXPECT_EQ(value, KStr("none"));
    EXPECT_EQ(FileTestFolder::Read(PathText(AppPathIni)),
              "[Default]\r\nLastImportDir=/data/pdb/\r\n\r\n");

    // The window placement goes through a settings file on the per-user selector.
    {
        // kPerUser opens the file the Ini functions just wrote, so it is already loaded.
        KIniFile placement(KIniFile::kPerUser);
        EXPECT_TRUE(placement.IsLoaded());
        EXPECT_EQ(placement.Path().ToUtf8(), PathText(AppPathIni));
    }
    // kBesideProgram resolves to the same path as the AppPathExeIni selector.
    KIniFile besideProgram(KIniFile::kBesideProgram);
    EXPECT_EQ(besideProgram.Path().ToUtf8(), PathText(AppPathExeIni));
}

} // namespace
