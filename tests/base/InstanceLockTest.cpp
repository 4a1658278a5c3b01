/*
 * Tests AcquireInstanceLock and ReleaseInstanceLock on numbered lock files "<base>.lock.NNN" in a
 * scratch folder. Other instances are simulated in two ways: by open-file-description locks taken
 * in this process, and by helper child processes that answer "lock" with "lock <number> <stale>"
 * and quit on "q". Each test checks which number is taken, whether a leftover file is reported
 * stale, and that release deletes the file. TearDown releases the lock so that every test starts
 * with none held.
 */
#include "base/InstanceLock.h"

#include "ChildProcess.h"
#include "FileTestFolder.h"
#include "KStrPrinter.h"
#include "base/KAppPaths.h"
#include "base/KStr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using quill::test::ChildProcess;
using quill::test::FileTestFolder;

// Lock files go to a scratch folder; the lock is released after each test.
class InstanceLockTest : public testing::Test {
protected:
    void TearDown() override { ReleaseInstanceLock(); }

    [[nodiscard]] std::string Base() const { return (folder_ / "viewer").string(); }
    // Zero-padded to three digits: 1 gives "viewer.lock.001".
    [[nodiscard]] std::string LockFile(int number) const {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".lock.%03d", number);
        return Base() + suffix;
    }

    // Another instance holding lock `number` (an open file with its lock).
    int HoldElsewhere(int number) const {
        // F_OFD_SETLK ties the whole-file write lock to this open file description, so it
        // conflicts even with a lock taken by this same process, which a classic process-owned
        // record lock would not. The lock holds until the caller closes the handle.
        const int handle = ::open(LockFile(number).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        EXPECT_EQ(::fcntl(handle, F_OFD_SETLK, &lock), 0);
        return handle;
    }

    // A helper process taking a lock on Base(); returns its report.
    std::unique_ptr<ChildProcess> StartInstance(std::string& report) const {
        // The helper is released at once, and its first line is the report. If no line arrives
        // within ReadLine's limit, the report reads "no report".
        auto child = std::make_unique<ChildProcess>(std::vector<std::string>{"lock", Base()});
        child->Release();
        report = child->ReadLine().value_or("no report");
        return child;
    }

    FileTestFolder folder_;
};

TEST_F(InstanceLockTest, TakesTheFirstNumberOncePerProcessAndDeletesItOnRelease) {
    KStr base = KStr::Utf8(Base());
    int number = -1;
    bool stale = true;
    // Number 1 is taken, and `base` is rewritten to the lock file's path.
    ASSERT_TRUE(AcquireInstanceLock(base, number, stale));
    EXPECT_EQ(number, 1);
    EXPECT_FALSE(stale);
    EXPECT_EQ(base.ToUtf8(), LockFile(1));
    EXPECT_TRUE(std::filesystem::exists(LockFile(1)));

    KStr again = KStr::Utf8(Base());
    // A second acquire in the same process fails and leaves the base text unchanged.
    EXPECT_FALSE(AcquireInstanceLock(again, number, stale)) << "one lock per process";
    EXPECT_EQ(again.ToUtf8(), Base());

    ReleaseInstanceLock();
    EXPECT_FALSE(std::filesystem::exists(LockFile(1)));
    // After the release, the same number is free again.
    ASSERT_TRUE(AcquireInstanceLock(again, number, stale));
    EXPECT_EQ(number, 1);
}

TEST_F(InstanceLockTest, SkipsNumbersHeldElsewhereAndReportsALeftFileAsStale) {
    const int first = HoldElsewhere(1);
    // Lock 003 exists but nobody holds it. With 1 and 2 held, it is the first free number and is
    // reported stale.
    folder_.Write("viewer.lock.003", "");
    const int second = HoldElsewhere(2);
    KStr base = KStr::Utf8(Base());
    int number = 0;
    bool stale = false;
    ASSERT_TRUE(AcquireInstanceLock(base, number, stale));
    EXPECT_EQ(number, 3);
    EXPECT_TRUE(stale) << "the file was left behind";
    ::close(first);
    ::close(second);
}

TEST_F(InstanceLockTest, FailsWithNumberZeroWhenAllFortyNineAreHeld) {
    std::vector<int> held;
    for (int number = 1; number <= 49; ++number)
        held.push_back(HoldElsewhere(number));
    KStr base = KStr::Utf8(Base());
    int number = -1;
    bool stale = false;
    // With 1 through 49 all held, no number is left, and the call reports number 0.
    EXPECT_FALSE(AcquireInstanceLock(base, number, stale));
    EXPECT_EQ(number, 0);
    for (int handle : held)
        ::close(handle);
    ReleaseInstanceLock();
    ASSERT_TRUE(AcquireInstanceLock(base, number, stale)) << "free again after a release";
    EXPECT_EQ(number, 1);
}

TEST_F(InstanceLockTest, AnEmptyBaseMeansTheSettingsFolderAndTheProgramName) {
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const std::optional<std::string> restore = savedConfig ? std::optional<std::string>(savedConfig) : std::nullopt;
    ::setenv("XDG_CONFIG_HOME", folder_.Path().c_str(), 1);
    FreeAppPaths();
    KStr base;
    int number = 0;
    bool stale = true;
    // An empty base needs the program paths, so the acquire fails before InitAppPaths.
    EXPECT_FALSE(AcquireInstanceLock(base, number, stale)) << "no program paths yet";
    ASSERT_TRUE(InitAppPaths(KStr()));
    ASSERT_TRUE(AcquireInstanceLock(base, number, stale));
    // The lock lands in the redirected settings folder under the quilloscope folder, named after
    // the test program.
    EXPECT_EQ(base.ToUtf8(), (folder_ / "quilloscope" / "base_tests.lock.001").string());
    ReleaseInstanceLock();
    FreeAppPaths();
    if (restore)
        ::setenv("XDG_CONFIG_HOME", restore->c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(InstanceLockTest, RunningInstancesTakeTheNextFreeNumber) {
    std::string report;
    auto first = StartInstance(report);
    EXPECT_EQ(report, "lock 1 0");
    auto second = StartInstance(report);
    EXPECT_EQ(report, "lock 2 0");

    // After "q" the first instance quits. Its release deletes lock 1, so the third instance takes
    // number 1 again.
    first->Send("q");
    ASSERT_TRUE(first->Wait());
    EXPECT_FALSE(std::filesystem::exists(LockFile(1))) << "released and deleted";
    auto third = StartInstance(report);
    EXPECT_EQ(report, "lock 1 0");

    for (auto* child : {second.get(), third.get()}) {
        child->Send("q");
        ASSERT_TRUE(child->Wait());
    }
    EXPECT_FALSE(std::filesystem::exists(LockFile(1)));
    EXPECT_FALSE(std::filesystem::exists(LockFile(2)));
}

TEST_F(InstanceLockTest, TheFileOfAKilledInstanceIsTakenAgainAndReportedStale) {
    std::string report;
    auto killed = StartInstance(report);
    EXPECT_EQ(report, "lock 1 0");
    // SIGKILL gives no chance to release, so lock 1's file stays behind.
    killed->Kill();
    EXPECT_TRUE(std::filesystem::exists(LockFile(1)));

    auto next = StartInstance(report);
    // The lock on the file went away with the killed process, so the next instance takes 1 and
    // reports it stale.
    EXPECT_EQ(report, "lock 1 1");
    next->Send("q");
    ASSERT_TRUE(next->Wait());
    EXPECT_FALSE(std::filesystem::exists(LockFile(1)));
}

} // namespace
