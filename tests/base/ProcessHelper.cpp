// Plays the program for the tests that need a second process: its start-up
// and shutdown steps under a controlling test, its instance lock, its named
// mutex. The test drives it through standard input (one byte = go on) and
// reads its reports from standard output, one line each.
//
//   quill_process_helper startup     start-up as the program does it
//   quill_process_helper startup-holding-exit-lock
//                                    the same, with the main thread holding
//                                    a lock a static destructor needs
//   quill_process_helper lock BASE   take an instance lock, hold it
//   quill_process_helper mutex NAME  create a named mutex, hold it
//
// Reports are written with write(2): the receiver may hold the main thread
// at any instruction, and a held stdio lock must not stop the exit path.

#include "base/InstanceLock.h"
#include "base/KAppPaths.h"
#include "base/KMutex.h"
#include "base/KSignalRcvThread.h"
#include "base/KStr.h"
#include "base/ProcessStartup.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace {

// The exit code of a helper that went through its whole run; the receiver
// ends the process with 0, so a different code tells the two apart.
constexpr int kCompletedExitCode = 7;
constexpr int kUsageExitCode = 2;
constexpr auto kControlLimit = std::chrono::seconds(20);
// Long enough for a receiver that wrongly read a late message to have ended
// the process before the helper exits by itself.
constexpr auto kLateMessageGrace = std::chrono::milliseconds(300);

void Report(const std::string& line) {
    const std::string text = line + "\n";
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t put = ::write(STDOUT_FILENO, text.data() + written, text.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return;
        written += size_t(put);
    }
}

// Waits for one control byte from the test. A held-and-resumed main thread
// sees poll return early (EINTR); it simply waits again. False on end of
// input or after the limit.
bool WaitForControl() {
    const auto deadline = std::chrono::steady_clock::now() + kControlLimit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd entry{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&entry, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char byte = 0;
        const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        return got == 1;
    }
}

// A static object whose destructor needs a lock: held by the main thread,
// it blocks the exit path as a held allocator or stdio lock would.
struct ExitLock {
    std::mutex lock;
    ~ExitLock() { std::lock_guard wait(lock); }
};

ExitLock& TheExitLock() {
    static ExitLock exitLock;
    return exitLock;
}

int RunStartup(bool holdExitLock) {
    if (holdExitLock)
        TheExitLock().lock.lock(); // never unlocked: the test ends the process
    quill::ControllerLink link = quill::ControllerLink::NoMapping;
    std::unique_ptr<KSignalRcvThread> receiver = quill::BeginStartup(quill::kShowNormal, &link);
    const bool started = receiver->Handle() != nullptr;
    Report("link " + std::to_string(int(link)) + " receiver " + std::to_string(started ? 1 : 0));
    // Where the program creates its windows: the test decides how long.
    WaitForControl();
    quill::SetRunningFlag();
    const auto runningSince = std::chrono::steady_clock::now();
    Report("loop");
    if (started) {
        receiver->WaitForever();
        const auto waited = std::chrono::steady_clock::now() - runningSince;
        Report("receiver-ended " +
               std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(waited).count()));
    }
    // The test may send a late message before this byte.
    WaitForControl();
    std::this_thread::sleep_for(kLateMessageGrace);
    FreeAppPaths();
    const int exitCode = quill::EndStartup(std::move(receiver), kCompletedExitCode);
    Report("end");
    return exitCode;
}

int RunLock(const char* base) {
    KStr name = KStr::Utf8(base);
    int number = 0;
    bool stale = false;
    const bool taken = AcquireInstanceLock(name, number, stale);
    Report("lock " + std::to_string(taken ? number : 0) + " " + std::to_string(stale ? 1 : 0));
    WaitForControl();
    ReleaseInstanceLock();
    return 0;
}

int RunMutex(const char* name) {
    KMutex mutex;
    const bool created = mutex.Create(KStr::Utf8(name));
    Report("mutex " + std::to_string(created ? 1 : 0) + " " + std::to_string(mutex.Existed() ? 1 : 0));
    WaitForControl();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "startup")
        return RunStartup(false);
    if (mode == "startup-holding-exit-lock")
        return RunStartup(true);
    if (mode == "lock" && argc > 2)
        return RunLock(argv[2]);
    if (mode == "mutex" && argc > 2)
        return RunMutex(argv[2]);
    return kUsageExitCode;
}
