#include "base/ErrorLog.h"

#include "FileTestFolder.h"
#include "base/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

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
    const auto findLine = [&after](std::string_view line, size_t from) {
        for (size_t at = after.find(line, from); at != std::string::npos;
             at = after.find(line, at + 1)) {
            if (at == 0 || after[at - 1] == '\n')
                return at;
        }
        return std::string::npos;
    };
    const size_t first = findLine("ERR:4096:src/framework/kwin0.cpp:542\n", before.size());
    ASSERT_NE(first, std::string::npos) << after;
    EXPECT_NE(findLine("ERR:-3:??:0\n", first), std::string::npos) << after;
    if (!existed)
        std::filesystem::remove(log);
}

} // namespace
