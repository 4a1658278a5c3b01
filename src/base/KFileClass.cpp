/*
 * Wraps one POSIX file descriptor with state bits and the error of the last failed call. Open and
 * Attach both end in TakeHandle, which sets HandleOpen, drops Positionable and Sized for what
 * fstat calls neither a regular file nor a block device, and counts owned descriptors. Close and
 * the destructor both end in ReleaseHandle, which restores the fresh state and closes only owned
 * descriptors. Most operations start with BeginOperation and report errors through Fail, so
 * LastError describes only the latest call. Derived classes hook in through OnOpen and
 * FlushBuffer, which Close and Seek call before the descriptor moves or goes away.
 */
#include "base/KFileClass.h"

#include "base/KStr.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Handles open through KFileClass; a diagnostic for leak checks.
std::atomic<int> openHandleCount{0};

// Start and any value outside the enumeration both fall through to SEEK_SET.
int SystemWhence(KSeekOrigin origin) {
    switch (origin) {
    case KSeekOrigin::Current:
        return SEEK_CUR;
    case KSeekOrigin::End:
        return SEEK_END;
    case KSeekOrigin::Start:
        break;
    }
    return SEEK_SET;
}

// A regular file or a device can be positioned and sized; a pipe, socket or
// terminal cannot.
bool IsPositionable(const struct stat& info) {
    return S_ISREG(info.st_mode) || S_ISBLK(info.st_mode);
}

} // namespace

KFileClass::~KFileClass() {
    // Only ReleaseHandle runs here, not Close, so FlushBuffer is not called during destruction.
    ReleaseHandle();
}

int KFileClass::OpenHandleCount() {
    return openHandleCount.load();
}

void KFileClass::BeginOperation() {
    ClearState(Failed);
    lastError_ = 0;
}

// Returning -1 lets callers write `return Fail(errno)` from methods that report -1 on failure.
int KFileClass::Fail(int error) {
    SetState(Failed);
    lastError_ = uint32_t(error);
    return -1;
}

bool KFileClass::Open(const KStr& path, const char* mode, const char* share) {
    // Close comes first so a held descriptor is flushed and released, and share_ is reset, before
    // the new one is taken.
    Close();
    BeginOperation();
    const KFileOpenRequest request = KFileOpenRequest::Parse(mode, share);
    const std::string name = path.ToUtf8();
    // A name with a zero byte in it would name a different file.
    if (name.empty() || name.find('\0') != std::string::npos) {
        Fail(ENOENT);
        return false;
    }
    int handle = -1;
    // A call interrupted by a signal is retried; 0666 only matters when O_CREAT makes the file,
    // and the process umask narrows it.
    do {
        handle = ::open(name.c_str(), request.SystemFlags(), 0666);
    } while (handle < 0 && errno == EINTR);
    if (handle < 0) {
        Fail(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(handle, &info) != 0 || S_ISDIR(info.st_mode)) {
        // The error is chosen before close, which may change errno; when fstat fails, info stays
        // zeroed, so S_ISDIR is false and errno is used.
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(handle);
        Fail(error);
        return false;
    }
    TakeHandle(handle, KHandleOwnership::Own);
    share_ = request.share;
    if (request.kind == KFileOpenKind::Append)
        SystemSeek(0, KSeekOrigin::End);
    OnOpen(request.kind);
    return true;
}

bool KFileClass::Attach(Handle handle, KHandleOwnership ownership) {
    Close();
    BeginOperation();
    // Only negative values are refused; for a non-negative one whose fstat fails, TakeHandle keeps
    // Positionable and Sized.
    if (handle < 0) {
        Fail(EBADF);
        return false;
    }
    TakeHandle(handle, ownership);
    return true;
}

void KFileClass::TakeHandle(Handle handle, KHandleOwnership ownership) {
    handle_ = handle;
    // The whole state is overwritten, so bits left from an earlier handle, such as EndedEarly, are
    // gone.
    state_ = kFreshState | HandleOpen;
    struct stat info {};
    if (::fstat(handle, &info) == 0 && !IsPositionable(info))
        ClearState(Positionable | Sized);
    // Only owned descriptors are counted, matching ReleaseHandle, which decrements only for them.
    if (ownership == KHandleOwnership::Own)
        ++openHandleCount;
    else
        ClearState(OwnsHandle);
}

void KFileClass::ReleaseHandle() {
    const bool owned = IsOpen() && (state_ & OwnsHandle) != 0;
    const Handle handle = handle_;
    // Members are reset before close, so even a failing close leaves the fresh state; Fail then
    // adds Failed on top of it.
    handle_ = kNoHandle;
    state_ = kFreshState;
    share_ = KFileShare::None;
    if (!owned)
        return;
    --openHandleCount;
    // The descriptor is gone even when close reports an error; never retry.
    if (::close(handle) != 0 && errno != EINTR)
        Fail(errno);
}

void KFileClass::Close() {
    // BeginOperation runs after FlushBuffer, so a failure recorded by FlushBuffer is cleared and
    // only the close result remains.
    if (IsOpen())
        FlushBuffer();
    BeginOperation();
    ReleaseHandle();
}

void KFileClass::OnOpen(KFileOpenKind) {}

void KFileClass::FlushBuffer() {}

int64_t KFileClass::SystemSeek(int64_t distance, KSeekOrigin origin) {
    const off_t position = ::lseek(handle_, off_t(distance), SystemWhence(origin));
    if (position < 0)
        return Fail(errno);
    // A successful seek clears EndedEarly, so reading can resume after a short read.
    ClearState(EndedEarly);
    return int64_t(position);
}

int64_t KFileClass::SystemPosition() const {
    return int64_t(::lseek(handle_, 0, SEEK_CUR));
}

int64_t KFileClass::Seek(int64_t distance, KSeekOrigin origin) {
    // Returning 0 here neither sets Failed nor changes the error, and 0 is also a real position,
    // so callers must check the state bit.
    if ((state_ & Positionable) == 0)
        return 0;
    BeginOperation();
    // The derived buffer is written before the move so its bytes land at the old position.
    FlushBuffer();
    return SystemSeek(distance, origin);
}

int64_t KFileClass::Tell() {
    return Seek(0, KSeekOrigin::Current);
}

int KFileClass::Read(void* buffer, int count) {
    BeginOperation();
    // A closed file returns -1 without Failed, and LastError stays 0.
    if (!IsOpen()) {
        SetState(EndedEarly);
        return -1;
    }
    if (count < 0 || (!buffer && count > 0)) {
        SetState(EndedEarly);
        return Fail(EINVAL);
    }
    ssize_t got = 0;
    do {
        got = ::read(handle_, buffer, size_t(count));
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        SetState(EndedEarly);
        return Fail(errno);
    }
    // A request of 0 bytes also reads 0 and so returns -1 like end of file; for 100 bytes asked
    // with 40 left, the result is 40 with EndedEarly, and the next call gives -1.
    if (got < count || got == 0)
        SetState(EndedEarly);
    return got == 0 ? -1 : int(got);
}

int KFileClass::Write(const void* buffer, int count) {
    BeginOperation();
    if (!IsOpen()) {
        SetState(EndedEarly);
        return -1;
    }
    if (count < 0 || (!buffer && count > 0)) {
        SetState(EndedEarly);
        return Fail(EINVAL);
    }
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    int written = 0;
    // Partial writes loop on: if 6 of 10 bytes go out, the next call sends the last 4 from bytes +
    // 6.
    while (written < count) {
        const ssize_t put = ::write(handle_, bytes + written, size_t(count - written));
        if (put < 0 && errno == EINTR)
            continue;
        // A write that stores nothing is reported as EIO so the loop cannot spin forever.
        if (put <= 0) {
            SetState(EndedEarly);
            return Fail(put < 0 ? errno : EIO);
        }
        written += int(put);
    }
    ClearState(EndedEarly);
    return written;
}

int KFileClass::ReadStr(KStr& text) {
    return ReadStr(text, text.Capacity());
}

int KFileClass::ReadStr(KStr& text, int maximum) {
    // The string is emptied first, so on end of file or failure it stays empty.
    text.Empty();
    uint8_t* block = text.WritableData();
    // The limit is min(maximum, capacity); a negative result becomes a 0-byte read, which reports
    // -1.
    const int wanted = maximum < text.Capacity() ? maximum : text.Capacity();
    if (!block && wanted > 0) {
        // Read is not reached on this path, so the operation is begun here.
        BeginOperation();
        SetState(EndedEarly);
        return Fail(EINVAL);
    }
    const int got = Read(block, wanted < 0 ? 0 : wanted);
    if (got > 0) {
        // Each byte counts as one character.
        text.SetLength(got);
        text.SetCount(got);
    }
    return got;
}

int KFileClass::WriteStr(const KStr& text) {
    return WriteStr(text, text.Length());
}

int KFileClass::WriteStr(const KStr& text, int maximum) {
    // Example: maximum 3 on a 5-byte text writes 3 bytes; a negative maximum writes nothing and
    // returns 0.
    const int count = maximum < text.Length() ? maximum : text.Length();
    return Write(text.Data(), count < 0 ? 0 : count);
}

int64_t KFileClass::GetSize() {
    if ((state_ & Sized) == 0)
        return 0;
    BeginOperation();
    struct stat info {};
    if (::fstat(handle_, &info) != 0) {
        Fail(errno);
        return 0;
    }
    // FlushBuffer is not called, so bytes held in a derived class's buffer are not counted.
    return int64_t(info.st_size);
}

void KFileClass::SetSize(int64_t size) {
    if ((state_ & Sized) == 0)
        return;
    // Seek flushes any derived buffer and positions at `size`; when it fails nothing is truncated.
    if (Seek(size, KSeekOrigin::Start) < 0)
        return;
    if (::ftruncate(handle_, off_t(size)) != 0)
        Fail(errno);
}

void KFileClass::Flush() {
    BeginOperation();
    // On a closed file this returns without recording a failure; FlushBuffer is not called here,
    // only the descriptor is synced.
    if (!IsOpen())
        return;
    // Pipes and some special files cannot be synced; they have nothing to
    // write to a disk, so that is no failure.
    if (::fsync(handle_) != 0 && errno != EINVAL && errno != EROFS)
        Fail(errno);
}
