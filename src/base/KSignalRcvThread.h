#pragma once

#include "base/KThread.h"

#include <atomic>

// The thread that lets a controlling process decide, while the program
// starts up, whether it goes on. It exists only when the controller left its
// block (see Controller.h). It waits for the first message on the
// controller's pipe and judges it with the main thread held stopped:
//
//   what happens first                      decision
//   a message whose first byte is "c"       continue: the main thread goes on
//   any other message                       end: the process exits with code 0
//   the controller closes the pipe unsent   end (an empty message)
//   the running flag is set                 continue, nothing read
//
// Only the first message counts; after a decision nothing more is read. A
// message is taken as soon as it arrives; the running flag is looked at
// every kPollMilliseconds, so the receiver ends well within 100 ms of it.
class KSignalRcvThread : public KThread {
public:
    // Bytes of the first message that are read; the rest stays in the pipe.
    static constexpr int kMessageBytes = 20;
    // The longest wait between two looks at the running flag: half the
    // 100 ms the receiver may take, leaving room for the scheduler.
    static constexpr int kPollMilliseconds = 50;

    KSignalRcvThread() = default;
    // Asks a running receiver to stop and waits for it (one poll interval
    // at most, or while it judges a message), since its body uses this
    // object.
    ~KSignalRcvThread() override;

    // The receiver loop, then the decision.
    void Run() override;

private:
    enum class Decision : uint8_t { Continue, End };

    Decision Listen();

    std::atomic<bool> stopRequested_{false};
};
