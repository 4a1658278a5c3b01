#include "base/KSignalRcvThread.h"

#include "base/Controller.h"
#include "base/KMem.h"
#include "base/KPipe.h"
#include "base/KStr.h"
#include "base/ProcessStartup.h"
#include "base/ThreadObject.h"

#include <array>
#include <span>

namespace {

constexpr uint8_t kContinueMessage = 'c';

// The main thread is held while a message is read and judged. Nothing here
// may allocate or print meanwhile: the main thread may have stopped inside
// the allocator or stdio, holding their locks.
void HoldMainThread() {
    if (quill::ThreadObject* main = quill::MainThread())
        main->Suspend();
}

void ReleaseMainThread() {
    if (quill::ThreadObject* main = quill::MainThread())
        main->Resume();
}

} // namespace

KSignalRcvThread::~KSignalRcvThread() {
    stopRequested_ = true;
    WaitForever();
}

KSignalRcvThread::Decision KSignalRcvThread::Listen() {
    const quill::ControllerBlock* block = quill::CurrentControllerBlock();
    if (!block)
        return Decision::Continue;
    KPipe pipe;
    pipe.AttachPipe(block->MessagePipe(), 0, KHandleOwnership::Borrow);
    // A fixed buffer keeps the read free of allocation.
    std::array<char, kMessageBytes + KMem::kSpareBytes> storage{};
    KStr message{std::span<char>(storage)};
    for (;;) {
        // A pipe whose writers are all gone reads as an empty message.
        if (pipe.Available(message) > 0 || pipe.HungUp()) {
            HoldMainThread();
            pipe.ReadStr(message, kMessageBytes);
            const bool continues = message.Length() > 0 && message.Data()[0] == kContinueMessage;
            return continues ? Decision::Continue : Decision::End;
        }
        if (quill::IsRunning() || stopRequested_)
            return Decision::Continue;
        pipe.WaitReadable(kPollMilliseconds);
    }
}

void KSignalRcvThread::Run() {
    if (Listen() == Decision::End)
        EndController(0, KControllerExit::Exit); // the main thread stays held
    ReleaseMainThread();
}
