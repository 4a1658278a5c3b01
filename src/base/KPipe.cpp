#include "base/KPipe.h"

#include "base/KStr.h"

#include <chrono>
#include <poll.h>
#include <thread>
#include <sys/ioctl.h>

namespace {

// The poll events of the pipe now (0 on failure).
short PollEvents(int handle, int milliseconds) {
    pollfd entry{handle, POLLIN, 0};
    if (::poll(&entry, 1, milliseconds) <= 0)
        return 0;
    return entry.revents;
}

} // namespace

KPipe::KPipe() : KFile(KFileBuffering::ReadWrite) {}

void KPipe::AttachPipe(Handle handle, uint16_t flags, KHandleOwnership ownership) {
    Attach(handle, ownership);
    pipeFlags_ = flags;
}

int KPipe::Available(KStr& buffer) {
    buffer.Empty();
    if (!IsOpen())
        return -1;
    int waiting = 0;
    if (::ioctl(GetHandle(), FIONREAD, &waiting) != 0)
        return -1;
    return waiting;
}

bool KPipe::HungUp() {
    if (!IsOpen())
        return false;
    const short events = PollEvents(GetHandle(), 0);
    return (events & POLLHUP) != 0 && (events & POLLIN) == 0;
}

bool KPipe::WaitReadable(int milliseconds) {
    if (!IsOpen())
        return false;
    const int limit = milliseconds < 0 ? 0 : milliseconds;
    const short events = PollEvents(GetHandle(), limit);
    if ((events & (POLLIN | POLLHUP)) != 0)
        return true;
    // A descriptor that is no pipe any more answers at once; waiting the
    // time out keeps a caller's polling loop from spinning.
    if ((events & (POLLNVAL | POLLERR)) != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(limit));
    return false;
}
