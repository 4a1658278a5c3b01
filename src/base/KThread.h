#pragma once

#include "base/KHandle.h"

#include <cstdint>

namespace quill {
class ThreadObject;
}

// A thread whose body is the virtual Run. The handle is signalled when Run
// has returned. The object must outlive its thread's Run: wait on it before
// destroying a started thread whose Run may still be going.
class KThread : public KHandle {
public:
    KThread() = default;

    // Closes the handle (the thread itself runs on) and forgets the id.
    void Close() override;
    // The thread body; nothing here.
    virtual void Run();
    // A second hook nothing calls; kept empty for derived threads.
    virtual void Spare();

    // Starts a thread running Run, when no handle is held yet. The handle
    // and the id are set once the thread runs; a refused start leaves both
    // unset.
    void Start();

    // The system's id of the thread, 0 when none.
    [[nodiscard]] uint32_t Id() const { return id_; }
    // The handle as a thread, or null.
    [[nodiscard]] quill::ThreadObject* Thread() const;

private:
    static void Entry(void* thread);

    uint32_t id_ = 0;
};
