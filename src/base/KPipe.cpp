#include "base/KPipe.h"

#include "base/KStr.h"

#include <poll.h>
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
    return (PollEvents(GetHandle(), milliseconds < 0 ? 0 : milliseconds) & (POLLIN | POLLHUP)) != 0;
}
