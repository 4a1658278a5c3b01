/*
 * Tests the file-system helpers: MatchesWildcard on names, FileExists for plain paths and
 * patterns, EnsureDirectory and the one-level create and delete calls, and what KFileFind reports
 * about an entry. Every test works inside its own FileTestFolder, which removes its contents at
 * the end.
 */
#include "base/FileSystem.h"

#include "FileTestFolder.h"
#include "base/KFileFind.h"
#include "base/KStr.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using quill::test::FileTestFolder;

// Converts a filesystem path to the KStr form the helpers take.
KStr PathOf(const std::filesystem::path& path) {
    return KStr::Utf8(path.string());
}

// Matching is case-sensitive ("*.INI" fails). '?' needs exactly one character, and '*' also
// matches nothing. "abab" against "*ab*ab" needs the first '*' to match an empty run.
TEST(FileSystem, WildcardMatching) {
    const struct {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"atoms.ini", "atoms.ini", true}, {"atoms.ini", "*.ini", true},   {"atoms.ini", "*", true},
        {"atoms.ini", "a?oms.*", true},   {"atoms.ini", "*.INI", false},  {"atoms.ini", "?", false},
        {"", "*", true},                  {"", "?", false},               {"aab", "*ab", true},
        {"abab", "*ab*ab", true},         {"abc", "a*c*", true},          {"abc", "a*d", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quill::MatchesWildcard(c.name, c.pattern), c.matches) << c.name << " / " << c.pattern;
}

TEST(FileSystem, FileExistsForEntriesAndPatterns) {
    FileTestFolder folder;
    folder.Write("atoms.ini", "[ATOMS]\r\n");
    EXPECT_TRUE(FileExists(PathOf(folder / "atoms.ini")));
    // The folder itself counts as existing. Wildcards are accepted in the last part of the path,
    // and an empty path does not exist.
    EXPECT_TRUE(FileExists(PathOf(folder.Path())));
    EXPECT_FALSE(FileExists(PathOf(folder / "missing.ini")));
    EXPECT_TRUE(FileExists(PathOf(folder / "*.ini")));
    EXPECT_TRUE(FileExists(PathOf(folder / "a?oms.ini")));
    EXPECT_FALSE(FileExists(PathOf(folder / "*.pdb")));
    EXPECT_FALSE(FileExists(KStr("")));
}

TEST(FileSystem, EnsureDirectoryMakesTheWholeChain) {
    FileTestFolder folder;
    const auto deep = folder / "a" / "b" / "c";
    EXPECT_TRUE(EnsureDirectory(PathOf(deep)));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(EnsureDirectory(PathOf(deep))) << "existing folders are fine";

    // A file in the way stops the chain; the folders before it stay.
    folder.Write("a/file", "x");
    // A file in the way makes creation fail both beneath it and at the file's own path, while an
    // unrelated chain still succeeds.
    EXPECT_FALSE(EnsureDirectory(PathOf(folder / "a" / "file" / "d")));
    EXPECT_FALSE(EnsureDirectory(PathOf(folder / "a" / "file")));
    EXPECT_TRUE(EnsureDirectory(PathOf(folder / "x" / "y")));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "x" / "y"));
}

TEST(FileSystem, CreateAndDeleteOneEntry) {
    FileTestFolder folder;
    // One level only: creation fails when the folder already exists or its parent is missing.
    EXPECT_TRUE(CreateDirectoryStr(PathOf(folder / "sub")));
    EXPECT_FALSE(CreateDirectoryStr(PathOf(folder / "sub")));
    EXPECT_FALSE(CreateDirectoryStr(PathOf(folder / "no" / "sub")));
    const auto file = folder.Write("sub/f.txt", "x");
    // The second delete fails because the file is gone, and folders are refused.
    EXPECT_TRUE(DeleteFileStr(PathOf(file)));
    EXPECT_FALSE(DeleteFileStr(PathOf(file)));
    EXPECT_FALSE(DeleteFileStr(PathOf(folder / "sub"))) << "a folder is no file";
}

TEST(KFileFind, DescribesTheEntryFound) {
    FileTestFolder folder;
    const auto file = folder.Write("model.pdb", std::string(1234, 'x'));
    ::chmod(file.c_str(), 0444);
    KFileFind find;
    ASSERT_TRUE(find.FindFirst(PathOf(file)));
    const KFileInfo& info = find.Info();
    EXPECT_EQ(info.fileName, KStr("model.pdb"));
    EXPECT_EQ(info.shortName, KStr("model.pdb"));
    EXPECT_EQ(info.size, 1234);
    EXPECT_FALSE(info.isDirectory);
    EXPECT_EQ(info.attributes, KFileAttribute::ReadOnly);
    EXPECT_EQ(info.attributeLetters, KStr("R"));
    EXPECT_GE(info.lastWrite.year, 2020);
    EXPECT_GE(info.lastWrite.month, 1);
    EXPECT_EQ(info.executableKind, 0);

    // With KFindDetail::Name only the name is filled in, so the size stays 0.
    ASSERT_TRUE(find.FindFirst(PathOf(folder / "*.pdb"), KFindDetail::Name));
    EXPECT_EQ(find.Info().fileName, KStr("model.pdb"));
    EXPECT_EQ(find.Info().size, 0) << "the name alone was asked for";

    // A name starting with a dot is reported hidden, with the letter "H".
    folder.Write(".hidden", "");
    ASSERT_TRUE(find.FindFirst(PathOf(folder / ".hid*")));
    EXPECT_EQ(find.Info().attributeLetters, KStr("H"));

    ASSERT_TRUE(find.FindFirst(PathOf(folder.Path())));
    EXPECT_TRUE(find.Info().isDirectory);

    // A failed search also clears what the previous search found.
    EXPECT_FALSE(find.FindFirst(PathOf(folder / "missing")));
    EXPECT_FALSE(find.Found());
    EXPECT_TRUE(find.Info().fileName.IsEmpty());

    // CopyFrom takes the found size, and Clear empties both size and name.
    KFileInfo copy;
    ASSERT_TRUE(find.FindFirst(PathOf(file)));
    copy.CopyFrom(find.Info());
    EXPECT_EQ(copy.size, 1234);
    copy.Clear();
    EXPECT_EQ(copy.size, 0);
    EXPECT_TRUE(copy.fileName.IsEmpty());
}

} // namespace
