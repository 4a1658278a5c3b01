/*
 * Tests for KIniFile, which loads an INI file into memory, looks up and changes values by section
 * and key, and writes the whole text back on Save or in the destructor. Content() shows the lines
 * joined with LF. On disk every line, including a final empty one, ends with CRLF, and a final
 * CRLF on load does not start a new line, so a load and save round trip keeps the bytes. Later
 * tests check that a save goes through a separate file: a symlink and file permissions survive,
 * and a failed write or a read-only folder leaves the old file and no stray file.
 */
#include "base/KIniFile.h"

#include "FileTestFolder.h"
#include "KStrPrinter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using quill::test::FileTestFolder;

KStr PathOf(const std::filesystem::path& path) {
    return KStr::Utf8(path.string());
}

// Gives "(missing)" when GetValue finds no entry, so a missing value and an empty one differ in
// assertions.
std::string ValueOf(const KIniFile& ini, const char* section, const char* key) {
    KStr value;
    if (!ini.GetValue(KStr(section), KStr(key), value))
        return "(missing)";
    return std::string(value.Bytes());
}

// The loaded content is "[Default]\nA=1". SetValue adds B=2 after the last entry and ends with a
// line break, so the lines are "[Default]", "A=1", "B=2", "". Each is written with CRLF, which
// gives the saved bytes. Loading those bytes gives the same content again, so the second save
// writes them unchanged.
TEST(KIniFile, DefaultSectionRoundTripIsStable) {
    FileTestFolder folder;
    const auto path = folder.Write("app.ini", "[Default]\r\nA=1\r\n");
    {
        KIniFile ini(PathOf(path));
        ASSERT_TRUE(ini.IsLoaded());
        EXPECT_TRUE(ini.SetValue(KStr("[Default]"), KStr("B"), KStr("2")));
        EXPECT_TRUE(ini.IsDirty());
        EXPECT_TRUE(ini.Save());
        EXPECT_FALSE(ini.IsDirty());
    }
    const std::string saved = FileTestFolder::Read(path);
    EXPECT_EQ(saved, "[Default]\r\nA=1\r\nB=2\r\n\r\n");
    {
        KIniFile ini(PathOf(path));
        EXPECT_EQ(ValueOf(ini, "[Default]", "B"), "2");
        EXPECT_TRUE(ini.Save());
    }
    EXPECT_EQ(FileTestFolder::Read(path), saved);
}

// Section and key are trimmed of spaces and compared without case, and the value " 1 " comes back
// as "1". A line without '=' is no entry, and an empty key or section never matches.
TEST(KIniFile, LookupIgnoresSpacesAndCase) {
    FileTestFolder folder;
    const auto path = folder.Write("app.ini", "; settings\r\n[Default]\r\nA = 1 \r\nnoequals\r\n"
                                              "  \xE9t\xE9 =x\r\n[Other]\r\nA=2\r\n");
    const KIniFile ini(PathOf(path));
    EXPECT_EQ(ValueOf(ini, "[default]", " a "), "1");
    EXPECT_EQ(ValueOf(ini, " [DEFAULT] ", "A"), "1");
    EXPECT_EQ(ValueOf(ini, "[Other]", "a"), "2");
    // Latin-1 letters are raised too (e in acute as 0xE9 / 0xC9).
    EXPECT_EQ(ValueOf(ini, "[Default]", "\xC9T\xC9"), "x");
    EXPECT_EQ(ValueOf(ini, "[Default]", "noequals"), "(missing)");
    EXPECT_EQ(ValueOf(ini, "[Default]", ""), "(missing)");
    EXPECT_EQ(ValueOf(ini, "", "A"), "(missing)");
    EXPECT_EQ(ValueOf(ini, "[None]", "A"), "(missing)");
}

// Lookups and SetValue use only the first [S], so Z=9 goes in there and the later Z=3 stays
// untouched.
TEST(KIniFile, OnlyTheFirstOccurrenceOfASectionIsUsed) {
    FileTestFolder folder;
    const auto path = folder.Write("app.ini", "[S]\r\nX=1\r\n[T]\r\nY=2\r\n[S]\r\nZ=3\r\n");
    KIniFile ini(PathOf(path));
    EXPECT_EQ(ValueOf(ini, "[S]", "X"), "1");
    EXPECT_EQ(ValueOf(ini, "[S]", "Z"), "(missing)");
    ini.SetValue(KStr("[S]"), KStr("Z"), KStr("9"));
    EXPECT_EQ(ini.Content(), "[S]\nX=1\nZ=9\n[T]\nY=2\n[S]\nZ=3");
}

// An update rewrites the line with the caller's key spelling and value, keeping the leading space
// of " 5". Lookup trims it back to "5", and the header keeps its own spelling.
TEST(KIniFile, UpdateKeepsThePlaceAndTakesTheCallersSpelling) {
    FileTestFolder folder;
    const auto path = folder.Write("app.ini", "[S]\r\n key = 1\r\nother=2\r\n");
    KIniFile ini(PathOf(path));
    ini.SetValue(KStr("[s]"), KStr("KEY"), KStr(" 5"));
    EXPECT_EQ(ini.Content(), "[S]\nKEY= 5\nother=2");
    EXPECT_EQ(ValueOf(ini, "[S]", "key"), "5");
}

// A new section is added after a line break and ends with one, with no break before it in empty
// content. So content ending in "\n" gets a blank line before it. A new key goes right after the
// section's last entry, ahead of any comments or blank lines before the next header. A matching
// key is replaced in place.
TEST(KIniFile, WhereSetValuePutsNewLines) {
    const struct {
        const char* name;
        std::string content;
        const char* section;
        std::string expected;
    } cases[] = {
        {"empty content", "", "[S]", "[S]\nK=V\n"},
        {"new section after text", "[A]\nx=1", "[S]", "[A]\nx=1\n[S]\nK=V\n"},
        {"new section after a final line end", "[A]\nx=1\n", "[S]", "[A]\nx=1\n\n[S]\nK=V\n"},
        {"section is the last line", "[S]", "[S]", "[S]\nK=V\n"},
        {"behind the last entry at the end", "[S]\na=1", "[S]", "[S]\na=1\nK=V\n"},
        {"behind the last entry, before the next section", "[S]\na=1\n;c\n\n[T]", "[S]",
         "[S]\na=1\nK=V\n;c\n\n[T]"},
        {"header only, before the next section", "[S]\n[T]", "[S]", "[S]\nK=V\n[T]"},
        {"replacing the last line", "[S]\nk=old", "[S]", "[S]\nK=V\n"},
        {"replacing a middle line", "[S]\nk=old\nz=1", "[S]", "[S]\nK=V\nz=1"},
    };
    FileTestFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = folder.Write("app.ini", "");
        KIniFile ini(PathOf(path));
        // Load the content through the file so that its lines are as read.
        std::string bytes = c.content;
        // Each LF becomes CRLF. The search goes on two bytes later so it skips the pair it just
        // put in.
        for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 2))
            bytes.replace(at, 1, "\r\n");
        // A final CRLF does not start a line when loaded, so content ending in LF needs one more
        // CRLF to load with that ending.
        folder.Write("app.ini", bytes + (c.content.ends_with('\n') ? "\r\n" : ""));
        ini.Load(PathOf(path));
        ASSERT_EQ(ini.Content(), c.content);
        EXPECT_TRUE(ini.SetValue(KStr(c.section), KStr("K"), KStr("V")));
        EXPECT_EQ(ini.Content(), c.expected);
    }
}

// A missing file leaves IsLoaded false, yet SetValue still works for a named section. An empty
// section is refused and does not mark the object dirty. The destructor saves and so creates the
// file.
TEST(KIniFile, MissingFileIsCreatedOnDestruction) {
    FileTestFolder folder;
    const auto path = folder / "new.ini";
    {
        KIniFile ini(PathOf(path));
        EXPECT_FALSE(ini.IsLoaded());
        EXPECT_EQ(ValueOf(ini, "[Default]", "A"), "(missing)");
        EXPECT_FALSE(ini.SetValue(KStr(""), KStr("A"), KStr("1")));
        EXPECT_FALSE(ini.IsDirty());
        EXPECT_TRUE(ini.SetValue(KStr("[Default]"), KStr("LastImportDir"), KStr("/home/x/")));
    }
    EXPECT_EQ(FileTestFolder::Read(path), "[Default]\r\nLastImportDir=/home/x/\r\n\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left behind";
}

// The lookup with lowercase "key4999" still finds Key4999. Changing one key in the middle and
// saving in the destructor must leave every other line byte for byte.
TEST(KIniFile, EveryLineOfALongFileSurvives) {
    FileTestFolder folder;
    std::string bytes = "[Default]\r\n";
    for (int i = 1; i < 5000; ++i)
        bytes += "Key" + std::to_string(i) + "=" + std::to_string(i * 7) + "\r\n";
    const auto path = folder.Write("long.ini", bytes);
    {
        KIniFile ini(PathOf(path));
        EXPECT_EQ(ValueOf(ini, "[Default]", "key4999"), std::to_string(4999 * 7));
        ini.SetValue(KStr("[Default]"), KStr("Key2500"), KStr("changed"));
    }
    std::string expected = bytes;
    const std::string old = "Key2500=" + std::to_string(2500 * 7) + "\r\n";
    expected.replace(expected.find(old), old.size(), "Key2500=changed\r\n");
    EXPECT_EQ(FileTestFolder::Read(path), expected);
}

// Saving through a link writes the target, keeps the link a link, and keeps the 0640 mode.
TEST(KIniFile, SaveKeepsALinkAndThePermissions) {
    FileTestFolder folder;
    const auto target = folder.Write("real.ini", "[S]\r\na=1\r\n");
    ::chmod(target.c_str(), 0640);
    const auto link = folder / "link.ini";
    std::filesystem::create_symlink(target, link);
    {
        KIniFile ini(PathOf(link));
        ini.SetValue(KStr("[S]"), KStr("a"), KStr("2"));
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(FileTestFolder::Read(target), "[S]\r\na=2\r\n\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// A save whose writing fails half-way (here: the file size limit is hit, as
// on a full disk) must leave the old file as it was.
TEST(KIniFile, FailedWriteLeavesTheOldFileUntouched) {
    FileTestFolder folder;
    std::string bytes = "[Default]\r\n";
    for (int i = 0; i < 2000; ++i)
        bytes += "Key" + std::to_string(i) + "=value\r\n";
    const auto path = folder.Write("app.ini", bytes);

    KIniFile ini(PathOf(path));
    ini.SetValue(KStr("[Default]"), KStr("New"), KStr("1"));
    // The file size limit drops to 1000 bytes. A write past it raises SIGXFSZ, which would end the
    // process, so the signal is ignored and the write fails instead. Both settings are restored
    // before the assertions.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = ini.Save();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    // The failed save leaves the object dirty, so the changes are not marked as written.
    EXPECT_TRUE(ini.IsDirty());
    EXPECT_EQ(FileTestFolder::Read(path), bytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1)
        << "the half-written file is removed";
    // Once writing works again the destructor's save goes through.
    EXPECT_TRUE(ini.Save());
    EXPECT_NE(FileTestFolder::Read(path).find("New=1\r\n"), std::string::npos);
}

// Runs `check` in a process without privileges (the tests may run as root,
// whom permission bits do not stop) and returns whether it returned true.
template <typename Check>
bool RunUnprivileged(Check check) {
    if (::geteuid() != 0)
        return check();
    // When run as root, the check runs in a forked child that drops to the nobody IDs. The group
    // is set before the user, because setgid is no longer allowed once setuid has dropped root.
    // _exit code 2 means the drop failed, 0 or 1 is the check's result. The parent counts only a
    // normal exit with 0 as success.
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// With the folder at 0555 no new file can be made in it, though the file itself is writable at
// 0666. An unprivileged Save must fail rather than write into the file in place, and the old
// content stays. Mode 0700 afterwards makes the folder writable again.
TEST(KIniFile, SaveIntoAReadOnlyFolderLeavesTheOldFile) {
    FileTestFolder folder;
    const auto path = folder.Write("app.ini", "[Default]\r\nA=1\r\n");
    ::chmod(path.c_str(), 0666);
    ::chmod(folder.Path().c_str(), 0555);
    const bool behaved = RunUnprivileged([&] {
        KIniFile ini(PathOf(path));
        return ini.IsLoaded() && ini.SetValue(KStr("[Default]"), KStr("A"), KStr("2")) &&
               !ini.Save();
    });
    ::chmod(folder.Path().c_str(), 0700);
    EXPECT_TRUE(behaved);
    EXPECT_EQ(FileTestFolder::Read(path), "[Default]\r\nA=1\r\n");
}

TEST(KIniFile, BinaryGarbageLoadsAndSavesByteForByte) {
    FileTestFolder folder;
    std::mt19937 random(99);
    std::string bytes;
    // 300 random lines, with CR and LF bytes turned into '=' so that only the added CRLFs end
    // lines. After a lookup, Save must reproduce the bytes exactly, and SetValue must still work
    // on this content.
    for (int line = 0; line < 300; ++line) {
        const int length = int(random() % 200);
        for (int i = 0; i < length; ++i) {
            char byte = char(random() % 256);
            bytes += (byte == '\r' || byte == '\n') ? '=' : byte;
        }
        bytes += "\r\n";
    }
    const auto path = folder.Write("garbage.ini", bytes);
    KIniFile ini(PathOf(path));
    KStr value;
    ini.GetValue(KStr("[Default]"), KStr("A"), value);
    EXPECT_TRUE(ini.Save());
    EXPECT_EQ(FileTestFolder::Read(path), bytes);
    EXPECT_TRUE(ini.SetValue(KStr("[Default]"), KStr("A"), KStr("1")));
    EXPECT_EQ(ValueOf(ini, "[Default]", "A"), "1");
}

// Without a path, values can still be set in memory, but Save fails because there is no file to
// write.
TEST(KIniFile, EmptyObjectHasNoFile) {
    KIniFile ini;
    EXPECT_FALSE(ini.IsLoaded());
    EXPECT_TRUE(ini.SetValue(KStr("[S]"), KStr("k"), KStr("v")));
    EXPECT_FALSE(ini.Save());
}

} // namespace
