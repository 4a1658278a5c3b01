#include "base/ThreadObject.h"

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

namespace quill {

// What the handle and the thread share. The semaphores are never destroyed:
// on this system that is a no-op, and the main thread's record must stay
// usable while static objects are being destroyed.
struct ThreadState {
    ThreadState() {
        ::sem_init(&held, 0, 0);
        ::sem_init(&released, 0, 0);
    }
    ThreadState(const ThreadState&) = delete;
    ThreadState& operator=(const ThreadState&) = delete;

    void Begin() {
        std::lock_guard lock(lifeLock);
        thread = ::pthread_self();
        id = uint32_t(::gettid());
        begun = true;
        lifeChanged.notify_all();
    }
    void End() {
        std::lock_guard lock(lifeLock);
        ended = true;
        lifeChanged.notify_all();
    }

    // Life: guarded by lifeLock. While it is held the thread cannot end,
    // so its pthread_t stays valid for a signal.
    std::mutex lifeLock;
    std::condition_variable lifeChanged;
    pthread_t thread{};
    uint32_t id = 0;
    bool begun = false;
    bool ended = false;

    // Suspension: the count is guarded by suspendLock (taken before
    // lifeLock); the semaphores are what the signal handler touches.
    std::mutex suspendLock;
    int suspendCount = 0;
    sem_t held;     // posted by the handler once the thread has stopped
    sem_t released; // posted by Resume to let it go
};

namespace {

// Real-time signals above SIGRTMIN are free for programs; this one stops a
// thread.
constexpr int kHoldSignalOffset = 2;

int HoldSignal() {
    return SIGRTMIN + kHoldSignalOffset;
}

void WaitOn(sem_t& semaphore) {
    while (::sem_wait(&semaphore) != 0 && errno == EINTR) {
    }
}

// Runs on the stopped thread. Only signals this process queued itself carry
// a record; any other sender is ignored. sem_post and sem_wait are plain
// futex operations here, safe inside a handler.
void HoldThread(int, siginfo_t* info, void*) {
    if (!info || info->si_code != SI_QUEUE || info->si_pid != ::getpid() || !info->si_value.sival_ptr)
        return;
    const int savedErrno = errno;
    auto* state = static_cast<ThreadState*>(info->si_value.sival_ptr);
    ::sem_post(&state->held);
    WaitOn(state->released);
    errno = savedErrno;
}

bool InstallHoldHandler() {
    struct sigaction action {};
    action.sa_sigaction = HoldThread;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    // Nothing else runs on a held thread, not even other handlers.
    sigfillset(&action.sa_mask);
    return ::sigaction(HoldSignal(), &action, nullptr) == 0;
}

bool HoldHandlerInstalled() {
    static const bool installed = InstallHoldHandler();
    return installed;
}

struct StartRecord {
    std::shared_ptr<ThreadState> state;
    ThreadObject::Body body;
    void* argument;
};

void* ThreadEntry(void* raw) {
    const std::unique_ptr<StartRecord> record(static_cast<StartRecord*>(raw));
    record->state->Begin();
    record->body(record->argument);
    record->state->End();
    return nullptr;
}

std::shared_ptr<ThreadState> MainThreadState() {
    static ThreadState state;
    // Static storage: the record is never freed, so the handle shares it
    // without owning it.
    return std::shared_ptr<ThreadState>(std::shared_ptr<ThreadState>(), &state);
}

} // namespace

ThreadObject::ThreadObject(std::shared_ptr<ThreadState> state) : state_(std::move(state)) {}

ThreadObject::~ThreadObject() = default;

std::unique_ptr<ThreadObject> ThreadObject::ForCurrentThread() {
    const bool isMainThread = ::gettid() == ::getpid();
    std::shared_ptr<ThreadState> state = isMainThread ? MainThreadState() : std::make_shared<ThreadState>();
    {
        std::lock_guard lock(state->lifeLock);
        state->thread = ::pthread_self();
        state->id = uint32_t(::gettid());
        state->begun = true;
    }
    return std::unique_ptr<ThreadObject>(new ThreadObject(std::move(state)));
}

std::unique_ptr<ThreadObject> ThreadObject::Start(Body body, void* argument) {
    if (!body)
        return nullptr;
    auto state = std::make_shared<ThreadState>();
    auto record = std::make_unique<StartRecord>(StartRecord{state, body, argument});
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0)
        return nullptr;
    // Nobody joins: the handle learns of the end through the shared state.
    ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread{};
    const int failed = ::pthread_create(&thread, &attributes, ThreadEntry, record.get());
    ::pthread_attr_destroy(&attributes);
    if (failed != 0)
        return nullptr;
    record.release(); // the thread owns it now
    std::unique_lock lock(state->lifeLock);
    state->lifeChanged.wait(lock, [&] { return state->begun; });
    lock.unlock();
    return std::unique_ptr<ThreadObject>(new ThreadObject(std::move(state)));
}

uint32_t ThreadObject::Id() const {
    std::lock_guard lock(state_->lifeLock);
    return state_->id;
}

bool ThreadObject::WaitSignalled(std::optional<std::chrono::milliseconds> timeout) {
    std::unique_lock lock(state_->lifeLock);
    const auto ended = [&] { return state_->ended; };
    if (!timeout) {
        state_->lifeChanged.wait(lock, ended);
        return true;
    }
    return state_->lifeChanged.wait_for(lock, *timeout, ended);
}

int ThreadObject::Suspend() {
    std::lock_guard suspendLock(state_->suspendLock);
    if (state_->suspendCount > 0)
        return state_->suspendCount++;
    std::lock_guard lifeLock(state_->lifeLock);
    if (!state_->begun || state_->ended || ::pthread_equal(state_->thread, ::pthread_self()))
        return -1;
    if (!HoldHandlerInstalled())
        return -1;
    sigval value{};
    value.sival_ptr = state_.get();
    if (::pthread_sigqueue(state_->thread, HoldSignal(), value) != 0)
        return -1;
    WaitOn(state_->held);
    state_->suspendCount = 1;
    return 0;
}

int ThreadObject::Resume() {
    std::lock_guard lock(state_->suspendLock);
    const int before = state_->suspendCount;
    if (before == 0)
        return 0;
    state_->suspendCount = before - 1;
    if (state_->suspendCount == 0)
        ::sem_post(&state_->released);
    return before;
}

} // namespace quill
