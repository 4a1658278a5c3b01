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
    EXPECT_EQ(FileTestFolder::Read(log), before + "ERR:4096:src/framework/kwin0.cpp:542\nERR:-3:??:0\n");
    if (!existed)
        std::filesystem::remove(log);
}

} // namespace
