#pragma once

#include "base/KHandle.h"

#include <cstdint>
#include <memory>

namespace quill {

struct ThreadState;

// The kernel object behind a thread handle: it is signalled when the thread
// has ended, and it can stop the thread and let it go again.
//
// Stopping a thread: the system has no call that freezes another thread, so
// Suspend sends the thread a real-time signal whose handler tells the
// suspender it has stopped and then waits on a semaphore until Resume posts
// it. Limits of that, which callers must live with:
//   - The thread stops wherever the signal finds it, possibly inside the
//     allocator or stdio holding their locks; the suspender must not
//     allocate or print while it holds the thread.
//   - The thread only stops once it takes the signal: while it keeps the
//     signal blocked, Suspend waits.
//   - The handler is installed with SA_RESTART, so most interrupted calls
//     carry on after Resume, but calls the system never restarts (sleeps,
//     poll, select, waits with a time-out) return early with EINTR.
//   - A thread cannot suspend itself (it would hold its own resumer).
class ThreadObject final : public KernelObject {
public:
    // The function a started thread runs, with its argument.
    using Body = void (*)(void* argument);

    // A handle naming the calling thread that other threads can use to stop
    // and resume it. It is never signalled: nothing here learns when that
    // thread ends. The process's main thread has one record for the whole
    // run, kept in static storage, so its handler may still wait on it while
    // another thread ends the process.
    [[nodiscard]] static std::unique_ptr<ThreadObject> ForCurrentThread();
    // Starts a thread running body(argument); null when the system refuses.
    // Returns once the thread runs and its id is known.
    [[nodiscard]] static std::unique_ptr<ThreadObject> Start(Body body, void* argument);

    ~ThreadObject() override;

    // The system's id of the thread (never 0 for a started thread).
    [[nodiscard]] uint32_t Id() const;
    // True once the thread has ended.
    bool WaitSignalled(std::optional<std::chrono::milliseconds> timeout) override;

    // Stops the thread (the first call) and counts the calls. Returns the
    // count before the call, or -1 when the thread cannot be stopped (it is
    // the calling thread, or it has ended). Returns once the thread is held.
    int Suspend();
    // Counts one Suspend off; the thread goes on when the count reaches 0.
    // Returns the count before the call (0: nothing to resume).
    int Resume();

private:
    explicit ThreadObject(std::shared_ptr<ThreadState> state);

    std::shared_ptr<ThreadState> state_;
};

} // namespace quill
