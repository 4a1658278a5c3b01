/*
 * Keeps the process-wide start-up record in a function-local static and runs the start-up and
 * shutdown steps around it. BeginStartup records the main thread and the show command, builds the
 * program paths, then looks for a controller block named after the process id. The receiver thread
 * starts only when a block is found. EndStartup sets the running flag, waits for the receiver,
 * ends the controller, then destroys the receiver.
 */
#include "base/ProcessStartup.h"

#include "base/KAppPaths.h"
#include "base/KSignalRcvThread.h"
#include "base/KStr.h"
#include "base/ThreadObject.h"

#include <atomic>
#include <unistd.h>

namespace quill {
namespace {

// The process-wide start-up state the entry point keeps.
struct StartupState {
    std::unique_ptr<ThreadObject> mainThread;
    int showCommand = kShowNormal;
    std::atomic<bool> running{false};
};

StartupState& State() {
    static StartupState state;
    return state;
}

} // namespace

void RememberMainThread() {
    State().mainThread = ThreadObject::ForCurrentThread();
}

ThreadObject* MainThread() {
    return State().mainThread.get();
}

void StoreShowCommand(int showCommand) {
    State().showCommand = showCommand;
}

int ShowCommand() {
    return State().showCommand;
}

void SetRunningFlag() {
    State().running.store(true);
}

bool IsRunning() {
    return State().running.load();
}

ControllerLink LinkController(const KStr& name, KSignalRcvThread& receiver) {
    ControllerLink link = ControllerLink::NoMapping;
    // link starts as NoMapping and is passed for ReadControllerBlock to set. It is returned
    // whether or not a block came back.
    const std::optional<ControllerBlock> block = ReadControllerBlock(name, &link);
    if (!block)
        return link;
    // The block is installed before the receiver starts, because the receiver reads it.
    SetControllerBlock(*block);
    receiver.Start();
    return link;
}

std::unique_ptr<KSignalRcvThread> BeginStartup(int showCommand, ControllerLink* link) {
    RememberMainThread();
    StoreShowCommand(showCommand);
    InitAppPaths(KStr());
    const KStr controllerName = ControllerName(uint32_t(::getpid()));
    auto receiver = std::make_unique<KSignalRcvThread>();
    const ControllerLink found = LinkController(controllerName, *receiver);
    if (link)
        *link = found;
    return receiver;
}

int EndStartup(std::unique_ptr<KSignalRcvThread> receiver, int exitCode) {
    // The receiver reads the controller block until it has decided; it must
    // be done before the block goes.
    SetRunningFlag();
    if (receiver)
        receiver->WaitForever();
    EndController(exitCode, KControllerExit::Stay);
    // The receiver is destroyed only after the wait and EndController, so it outlives its own
    // thread's work on the block.
    receiver.reset();
    return exitCode;
}

} // namespace quill
