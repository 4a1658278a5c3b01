#include "base/KMutex.h"

#include "base/KStr.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <semaphore.h>
#include <string>

namespace {

// Longest name sem_open takes: NAME_MAX less the "sem." prefix of its file,
// less the leading "/".
constexpr size_t kLongestName = 250;
constexpr unsigned kFreeSlots = 1;
constexpr mode_t kOwnerOnly = 0600;
// Creating and opening race with another process removing the name; give up
// after this many rounds.
constexpr int kCreateAttempts = 4;

// A POSIX semaphore, named or not. Slots this object took and never gave
// back are returned when it closes, as a mutex is freed when its owner goes.
class SemaphoreObject final : public quill::KernelObject {
public:
    // A named one; `removeName` when this process created it.
    SemaphoreObject(sem_t* named, std::string name, bool removeName)
        : semaphore_(named), name_(std::move(name)), removeName_(removeName) {}
    // An unnamed one.
    SemaphoreObject() : unnamed_(std::make_unique<sem_t>()) {
        if (::sem_init(unnamed_.get(), 0, kFreeSlots) == 0)
            semaphore_ = unnamed_.get();
    }
    ~SemaphoreObject() override {
        if (!semaphore_)
            return;
        for (int taken = taken_.exchange(0); taken > 0; --taken)
            ::sem_post(semaphore_);
        if (unnamed_) {
            ::sem_destroy(semaphore_);
            return;
        }
        ::sem_close(semaphore_);
        if (removeName_)
            ::sem_unlink(name_.c_str());
    }

    [[nodiscard]] bool Valid() const { return semaphore_ != nullptr; }

    bool WaitSignalled(std::optional<std::chrono::milliseconds> timeout) override {
        const bool taken = timeout ? TimedWait(*timeout) : Retry([&] { return ::sem_wait(semaphore_); });
        if (taken)
            ++taken_;
        return taken;
    }

private:
    template <typename Call>
    static bool Retry(Call call) {
        int result = 0;
        do {
            result = call();
        } while (result != 0 && errno == EINTR);
        return result == 0;
    }

    bool TimedWait(std::chrono::milliseconds timeout) {
        if (timeout.count() <= 0)
            return Retry([&] { return ::sem_trywait(semaphore_); });
        timespec deadline{};
        ::clock_gettime(CLOCK_MONOTONIC, &deadline);
        const auto total = std::chrono::nanoseconds(deadline.tv_nsec) + timeout;
        deadline.tv_sec += time_t(std::chrono::duration_cast<std::chrono::seconds>(total).count());
        deadline.tv_nsec = long((total % std::chrono::seconds(1)).count());
        return Retry([&] { return ::sem_clockwait(semaphore_, CLOCK_MONOTONIC, &deadline); });
    }

    std::unique_ptr<sem_t> unnamed_;
    sem_t* semaphore_ = nullptr;
    std::string name_;
    bool removeName_ = false;
    std::atomic<int> taken_{0};
};

bool IsUsableName(const std::string& name) {
    return !name.empty() && name.size() <= kLongestName && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

bool KMutex::Create() {
    Close();
    auto semaphore = std::make_unique<SemaphoreObject>();
    if (!semaphore->Valid())
        return false;
    Attach(std::move(semaphore));
    return true;
}

bool KMutex::Create(const KStr& name) {
    if (name.IsEmpty())
        return Create();
    Close();
    const std::string text = name.ToUtf8();
    if (!IsUsableName(text))
        return false;
    const std::string systemName = "/" + text;
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        sem_t* created = ::sem_open(systemName.c_str(), O_CREAT | O_EXCL, kOwnerOnly, kFreeSlots);
        if (created != SEM_FAILED) {
            Attach(std::make_unique<SemaphoreObject>(created, systemName, true));
            return true;
        }
        if (errno != EEXIST)
            return false;
        sem_t* opened = ::sem_open(systemName.c_str(), 0);
        if (opened != SEM_FAILED) {
            existed_ = 1;
            Attach(std::make_unique<SemaphoreObject>(opened, systemName, false));
            return true;
        }
        // The creator removed the name between the two calls: try again.
        if (errno != ENOENT)
            return false;
    }
    return false;
}
