#pragma once

#include "base/KFile.h"

#include <cstdint>

// The read end of a pipe (or FIFO) another process writes to, read through
// the file class: ReadStr takes what is waiting, up to a count.
class KPipe : public KFile {
public:
    KPipe();

    // Attaches `handle` as the file's handle (closed by this object only
    // with Own) and keeps `flags`.
    void AttachPipe(Handle handle, uint16_t flags, KHandleOwnership ownership);

    // Empties `buffer` and returns the bytes waiting in the pipe, or -1 when
    // they cannot be asked for. A pipe here cannot be peeked, so the buffer
    // only comes back empty; the bytes stay in the pipe for ReadStr.
    int Available(KStr& buffer);
    // True when every writer has closed its end and nothing is left to
    // read: a read would return at once with nothing.
    [[nodiscard]] bool HungUp();
    // Waits up to `milliseconds` for bytes or a hang-up; true when either
    // came. A signal cutting the wait short counts as nothing; a descriptor
    // that cannot be waited on waits out the time.
    bool WaitReadable(int milliseconds);

    [[nodiscard]] uint16_t PipeFlags() const { return pipeFlags_; }

private:
    uint16_t pipeFlags_ = 0;
};
