/*
 * Tests the KThread lifecycle: start, the id and handle, waiting, closing, and the fact that a
 * second start does nothing. It also tests suspension through ThreadObject. CountingThread spins,
 * bumping an atomic counter until told to stop, and Moves polls that counter to show the thread is
 * making progress. Suspend and Resume return counts, the tests trace them step by step, and both
 * refuse the calling thread and threads that have ended.
 */
#include "base/KThread.h"

#include "base/ThreadObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Runs until told to stop, counting as it goes.
class CountingThread : public KThread {
public:
    // Stopping and waiting here keeps the thread from touching stop and counter after they are
    // destroyed.
    ~CountingThread() override {
        stop = true;
        WaitForever();
    }
    void Run() override {
        runs.fetch_add(1);
        while (!stop)
            counter.fetch_add(1, std::memory_order_relaxed);
    }

    std::atomic<int> runs{0};
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> counter{0};
};

// Waits until `counter` moves, for at most a few seconds.
bool Moves(const std::atomic<uint64_t>& counter) {
    const uint64_t start = counter.load();
    // Polls every 10 ms for at most 500 rounds, about five seconds.
    for (int i = 0; i < 500; ++i) {
        if (counter.load() != start)
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST(Thread, RunsItsBodyOnceAndIsSignalledWhenItEnds) {
    CountingThread thread;
    EXPECT_EQ(thread.Id(), 0u);
    thread.Start();
    ASSERT_NE(thread.Handle(), nullptr);
    EXPECT_NE(thread.Id(), 0u);
    EXPECT_NE(thread.Id(), uint32_t(::gettid()));
    // Wait returns true when it times out, so true means the thread is still running. WaitForever
    // returns false once the thread has ended.
    EXPECT_TRUE(thread.Wait(0)) << "still running: not signalled";
    // runs later stays at 1, which shows that this call started no second body.
    thread.Start(); // a handle is held: no second thread
    thread.stop = true;
    EXPECT_FALSE(thread.WaitForever());
    EXPECT_FALSE(thread.Wait(0)) << "ended: signalled";
    EXPECT_EQ(thread.runs.load(), 1);
    thread.Close();
    EXPECT_EQ(thread.Handle(), nullptr);
    EXPECT_EQ(thread.Id(), 0u);
}

TEST(Thread, ABaseThreadRunsNothingAndEnds) {
    KThread thread;
    // The base Run does nothing, so the thread ends at once.
    thread.Start();
    EXPECT_FALSE(thread.WaitForever());
}

TEST(ThreadSuspension, AHeldThreadDoesNothingUntilResumed) {
    CountingThread thread;
    thread.Start();
    quill::ThreadObject* object = thread.Thread();
    ASSERT_NE(object, nullptr);
    // Waiting for progress first keeps the held check from passing just because counting never
    // began.
    ASSERT_TRUE(Moves(thread.counter));

    // Suspend returns the count before it adds one. Resume returns the count before it takes one
    // away, and returns 0 when the thread is not held.
    EXPECT_EQ(object->Suspend(), 0);
    const uint64_t held = thread.counter.load();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(thread.counter.load(), held);

    EXPECT_EQ(object->Suspend(), 1) << "suspensions are counted";
    EXPECT_EQ(object->Resume(), 2);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(thread.counter.load(), held) << "one count left: still held";
    EXPECT_EQ(object->Resume(), 1);
    EXPECT_TRUE(Moves(thread.counter));
    EXPECT_EQ(object->Resume(), 0) << "nothing left to resume";
}

TEST(ThreadSuspension, ABlockingReadCarriesOnAfterResume) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    std::atomic<ssize_t> got{-2};
    class Reader : public KThread {
    public:
        Reader(int handle, std::atomic<ssize_t>& got) : handle_(handle), got_(got) {}
        ~Reader() override { WaitForever(); }
        void Run() override {
            char byte = 0;
            got_ = ::read(handle_, &byte, 1);
        }
    private:
        int handle_;
        std::atomic<ssize_t>& got_;
    };
    {
        Reader reader(ends[0], got);
        reader.Start();
        // The pause gives the reader time to block inside read before it is suspended.
        std::this_thread::sleep_for(20ms);
        ASSERT_EQ(reader.Thread()->Suspend(), 0);
        EXPECT_EQ(reader.Thread()->Resume(), 1);
        // The write comes after the resume. Leaving the block runs ~Reader, which waits for the
        // thread to end, so got holds its final value.
        EXPECT_EQ(::write(ends[1], "x", 1), 1);
    }
    EXPECT_EQ(got.load(), 1) << "the read was restarted, not broken off";
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(ThreadSuspension, NeitherTheCallerNorAnEndedThreadCanBeHeld) {
    std::unique_ptr<quill::ThreadObject> self = quill::ThreadObject::ForCurrentThread();
    // A thread cannot hold itself: Suspend returns -1 and Resume finds nothing to undo.
    EXPECT_EQ(self->Suspend(), -1);
    EXPECT_EQ(self->Resume(), 0);
    EXPECT_TRUE(self->Id() != 0);
    EXPECT_FALSE(self->WaitSignalled(0ms)) << "a current-thread handle never learns of the end";

    KThread ended;
    ended.Start();
    ASSERT_FALSE(ended.WaitForever());
    // An ended thread cannot be held either.
    EXPECT_EQ(ended.Thread()->Suspend(), -1);
}

} // namespace
