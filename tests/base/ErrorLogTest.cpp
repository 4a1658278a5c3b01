#include "base/ErrorLog.h"

#include "FileTestFolder.h"
#include "base/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using quill::test::FileTestFolder;

TEST(ErrorLog, AppendsOneLinePerFailureBesideTheProgram) {
    const std::filesystem::path log = quill::ModuleFileName() + ".log";
    ASSERT_FALSE(log.empty());
    const bool existed = std::filesystem::exists(log);
    const std::string before = existed ? FileTestFolder::Read(log) : std::string();
    const int count = ErrorLogCount();

    ErrorLogWrite(4096, "src/framework/kwin0.cpp", 542);
    ErrorLogWrite(-3, nullptr, 0);

    EXPECT_EQ(ErrorLogCount(), count + 2);
    // Other test processes may append to the same log at the same time, so
    // look for our two lines, whole and in order, after what was there.
    const std::string after = FileTestFolder::Read(log);
    ASSERT_TRUE(after.starts_with(before));
    const std::string added = "\n" + after.substr(before.size());
    const size_t first = added.find("\nERR:4096:src/framework/kwin0.cpp:542\n");
    ASSERT_NE(first, std::string::npos) << added;
    EXPECT_NE(added.find("\nERR:-3:??:0\n", first), std::string::npos) << added;
    if (!existed)
        std::filesystem::remove(log);
}

} // namespace
