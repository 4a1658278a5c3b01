#include "base/InstanceLock.h"

#include "base/KAppPaths.h"
#include "base/KFile.h"
#include "base/KFormatItem.h"
#include "base/KStr.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kFirstLockNumber = 1;
constexpr int kLastLockNumber = 49;
// Opening and locking race with an instance deleting its file: a lock taken
// on a file that is no longer under its name is tried again this often.
constexpr int kAttemptsPerName = 3;

// The process's lock file and its name, or none.
struct InstanceLockState {
    std::unique_ptr<KFile> file;
    KStr name;
};

InstanceLockState& LockState() {
    static InstanceLockState state;
    return state;
}

KStr DefaultBase() {
    KStr base;
    base = AppPathItem(AppPathDataDir);
    if (base.IsEmpty())
        return base;
    base += KFormatItem::ModulePathPart(KPathPart::Name);
    return base;
}

KStr LockFileName(const KStr& base, int number) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".lock.%03d", number);
    KStr name = base;
    name += suffix;
    return name;
}

bool NameExists(const std::string& name) {
    struct stat info {};
    return ::lstat(name.c_str(), &info) == 0;
}

// The open file is still the one under `name`: nobody deleted or replaced
// it between the open and the lock.
bool StillUnderName(int handle, const std::string& name) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(handle, &opened) == 0 && ::stat(name.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// An open-file-description lock: it belongs to this open file, so it
// conflicts with every other opening, in this process too, and goes only
// when this file is closed.
bool LockWholeFile(int handle) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(handle, F_OFD_SETLK, &lock) == 0;
}

enum class TakeResult : uint8_t { Taken, Held, Vanished };

TakeResult TakeLockFile(KFile& file, const KStr& name, bool& existed) {
    const std::string systemName = name.ToUtf8();
    existed = NameExists(systemName);
    if (!file.Open(name, "wc", "r"))
        return TakeResult::Held;
    if (!LockWholeFile(file.GetHandle())) {
        file.Close();
        return TakeResult::Held;
    }
    if (!StillUnderName(file.GetHandle(), systemName)) {
        file.Close();
        return TakeResult::Vanished;
    }
    return TakeResult::Taken;
}

} // namespace

bool AcquireInstanceLock(KStr& base, int& number, bool& stale) {
    InstanceLockState& state = LockState();
    if (state.file)
        return false;
    number = 0;
    stale = false;
    // Without the program paths there is nothing to try yet; a later call
    // may still succeed.
    const KStr prefix = base.IsEmpty() ? DefaultBase() : base;
    if (prefix.IsEmpty())
        return false;
    state.file = std::make_unique<KFile>();
    for (int candidate = kFirstLockNumber; candidate <= kLastLockNumber; ++candidate) {
        const KStr name = LockFileName(prefix, candidate);
        for (int attempt = 0; attempt < kAttemptsPerName; ++attempt) {
            bool existed = false;
            const TakeResult result = TakeLockFile(*state.file, name, existed);
            if (result == TakeResult::Vanished)
                continue;
            stale = existed;
            if (result == TakeResult::Held)
                break;
            number = candidate;
            base = name;
            state.name = name;
            return true;
        }
    }
    return false;
}

void ReleaseInstanceLock() {
    InstanceLockState& state = LockState();
    // Deleted while still locked: an instance that opens the name meanwhile
    // cannot lock it, and one that locks it after the close finds the name
    // gone and opens afresh.
    if (state.file && state.file->IsOpen() && !state.name.IsEmpty())
        ::unlink(state.name.ToUtf8().c_str());
    state.file.reset();
    state.name = KStr();
}
