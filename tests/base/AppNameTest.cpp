#include "base/AppName.h"

#include "FileTestFolder.h"
#include "base/ErrorLog.h"
#include "base/FileSystem.h"
#include "base/KMutex.h"
#include "base/KStr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <semaphore.h>
#include <string>
#include <unistd.h>

namespace {

using quill::test::FileTestFolder;

// The application state is process-wide: one test sets it up and tears the
// name down again.
TEST(AppName, NamesTheMutexAndLogsWhenItCannotBeCreated) {
    const std::string name = "quill-test-app-" + std::to_string(::getpid());
    SetAppName(KStr(""));
    EXPECT_TRUE(AppName().IsEmpty()) << "an empty name is ignored";
    EXPECT_EQ(AppMutex().Handle(), nullptr);

    const int logged = ErrorLogCount();
    SetAppName(KStr::Utf8(name));
    EXPECT_EQ(AppName().ToUtf8(), name);
    EXPECT_NE(AppMutex().Handle(), nullptr);
    EXPECT_FALSE(AppMutex().Existed());
    EXPECT_EQ(ErrorLogCount(), logged);

    const std::filesystem::path log = quill::ModuleFileName() + ".log";
    const bool existed = std::filesystem::exists(log);
    SetAppName(KStr("no/slashes")); // closes the first mutex, cannot make this one
    EXPECT_EQ(AppName().ToUtf8(), "no/slashes");
    EXPECT_EQ(AppMutex().Handle(), nullptr);
    EXPECT_EQ(ErrorLogCount(), logged + 1);
    // Other test processes may write the same log meanwhile: look for the
    // line, not for the whole file.
    EXPECT_NE(FileTestFolder::Read(log).find("ERR:129:kapp:60\n"), std::string::npos);
    if (!existed)
        std::filesystem::remove(log);

    sem_t* left = ::sem_open(("/" + name).c_str(), 0);
    EXPECT_EQ(left, SEM_FAILED) << "the first name went with its mutex";
    if (left != SEM_FAILED) {
        ::sem_close(left);
        ::sem_unlink(("/" + name).c_str());
    }
}

} // namespace
