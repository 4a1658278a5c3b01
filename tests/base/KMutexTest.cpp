/*
 * Tests of KMutex, a named mutex shared between processes, whose name the tests look up as a POSIX
 * named semaphore. Its Wait returns false when it takes the mutex and true when it times out. The
 * fixture names the semaphore after the process id and unlinks it in TearDown, and NameExists
 * checks for it without creating it. The tests cover Existed for a second opener, including one in
 * a child process. They also cover removal of the name when the creator closes, return of a held
 * mutex on Close, bad names, and waits without an object.
 */
#include "base/KMutex.h"

#include "ChildProcess.h"
#include "base/KStr.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <semaphore.h>
#include <string>
#include <unistd.h>

namespace {

using quill::test::ChildProcess;

// A semaphore name of this test process, removed afterwards whatever the
// test did.
class MutexTest : public testing::Test {
protected:
    void TearDown() override { ::sem_unlink(("/" + name_).c_str()); }

    static bool NameExists(const std::string& name) {
        // Flags of 0 open only an existing semaphore, so a missing name gives SEM_FAILED rather
        // than a new one.
        sem_t* found = ::sem_open(("/" + name).c_str(), 0);
        if (found == SEM_FAILED)
            return false;
        ::sem_close(found);
        return true;
    }

    // The process id keeps the names of concurrent test runs apart.
    const std::string name_ = "quill-test-mutex-" + std::to_string(::getpid());
};

TEST_F(MutexTest, WaitZeroTakesAFreeMutexAndTimesOutOnATakenOne) {
    KMutex mutex;
    ASSERT_TRUE(mutex.Create(KStr::Utf8(name_)));
    EXPECT_FALSE(mutex.Existed());
    EXPECT_FALSE(mutex.Wait(0)) << "a free mutex is signalled";
    EXPECT_TRUE(mutex.Wait(0)) << "now taken: the wait times out";
    EXPECT_TRUE(mutex.Wait(20));
}

TEST_F(MutexTest, AnotherProcessSeesTheFirstOneAsExisting) {
    ChildProcess child({"mutex", name_});
    ASSERT_TRUE(child.Started());
    child.Release();
    // The child reports only after creating the mutex, so this Create follows the child's.
    ASSERT_EQ(child.ReadLine(), "mutex 1 0") << "the child creates it";

    KMutex mutex;
    EXPECT_TRUE(mutex.Create(KStr::Utf8(name_)));
    EXPECT_TRUE(mutex.Existed());

    // Quitting makes the child close the mutex it created, which removes the name.
    child.Send("q");
    const auto ended = child.Wait();
    ASSERT_TRUE(ended && ended->exited);
    EXPECT_FALSE(NameExists(name_)) << "the creator removes the name when it closes";
}

TEST_F(MutexTest, TheCreatorRemovesTheNameAndExistedIsNeverReset) {
    KMutex first;
    ASSERT_TRUE(first.Create(KStr::Utf8(name_)));
    KMutex second;
    ASSERT_TRUE(second.Create(KStr::Utf8(name_)));
    EXPECT_TRUE(second.Existed());
    first.Close();
    EXPECT_FALSE(NameExists(name_));
    // The name is gone, so this Create makes a new semaphore, yet Existed still holds true from
    // the earlier call.
    ASSERT_TRUE(second.Create(KStr::Utf8(name_))) << "created afresh";
    EXPECT_TRUE(second.Existed()) << "information from an earlier call stays";
    second.Close();
    EXPECT_FALSE(NameExists(name_));
}

TEST_F(MutexTest, TakenSlotsAreGivenBackWhenTheHolderCloses) {
    KMutex holder;
    ASSERT_TRUE(holder.Create(KStr::Utf8(name_)));
    KMutex other;
    ASSERT_TRUE(other.Create(KStr::Utf8(name_)));
    EXPECT_FALSE(holder.Wait(0));
    EXPECT_TRUE(other.Wait(0));
    holder.Close();
    EXPECT_FALSE(other.Wait(0)) << "an abandoned mutex is free again";
}

TEST_F(MutexTest, UnusableNamesFailAndAnEmptyNameGivesAPrivateMutex) {
    KMutex mutex;
    EXPECT_FALSE(mutex.Create(KStr("a/b")));
    EXPECT_EQ(mutex.Handle(), nullptr);
    // A 300-character name fails, as a name with a slash does.
    EXPECT_FALSE(mutex.Create(KStr(std::string(300, 'n').c_str())));
    ASSERT_TRUE(mutex.Create(KStr("")));
    EXPECT_NE(mutex.Handle(), nullptr);
    EXPECT_FALSE(mutex.Wait(0));
    EXPECT_TRUE(mutex.Wait(0));
}

TEST(Handle, WaitWithoutAnObjectOrWithANegativeTimeIsFalse) {
    KHandle none;
    EXPECT_FALSE(none.Wait(0));
    EXPECT_FALSE(none.WaitForever());
    KMutex mutex;
    ASSERT_TRUE(mutex.Create());
    // A negative time returns false without taking the mutex, as the next Wait(0) shows.
    EXPECT_FALSE(mutex.Wait(-1));
    EXPECT_FALSE(mutex.Wait(0)) << "the negative wait took nothing";
    mutex.Close();
    EXPECT_EQ(mutex.Handle(), nullptr);
    EXPECT_FALSE(mutex.Wait(0));
}

} // namespace
