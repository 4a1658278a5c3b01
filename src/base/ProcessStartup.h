#pragma once

#include "base/Controller.h"

#include <cstdint>
#include <memory>

class KSignalRcvThread;
class KStr;

// The process-level steps of start-up and shutdown that need no window, in
// the order the entry point calls them:
//
//   BeginStartup       remember the main thread, keep the show command,
//                      build the program paths, link to a controlling
//                      process (starting the receiver when one is there)
//   ... create the application object and its windows ...
//   SetRunningFlag     just before the message loop
//   ... run, the application's own shutdown, FreeAppPaths ...
//   EndStartup         release the controller, dispose of the receiver,
//                      hand back the exit code
namespace quill {

class ThreadObject;

// How a top-level window is first shown, as the entry point was told.
inline constexpr int kShowNormal = 1;

// Remembers the calling thread as the main thread: the receiver stops and
// resumes it through this handle.
void RememberMainThread();
// The main thread's handle, or null before RememberMainThread.
[[nodiscard]] ThreadObject* MainThread();

void StoreShowCommand(int showCommand);
[[nodiscard]] int ShowCommand();

// Set once, by the main thread, when start-up is over; the receiver stops
// waiting for a message then. It is never cleared.
void SetRunningFlag();
[[nodiscard]] bool IsRunning();

// Reads the controller block of `name` and, when it is trusted, makes it the
// process's block and starts `receiver`. Returns what was found.
ControllerLink LinkController(const KStr& name, KSignalRcvThread& receiver);

// The start-up steps up to the application object. The receiver comes back
// constructed, and started when a controller linked; `link` (optional) says
// what was found.
[[nodiscard]] std::unique_ptr<KSignalRcvThread> BeginStartup(int showCommand,
                                                             ControllerLink* link = nullptr);

// The last shutdown steps: waits for the receiver (it ends within 100 ms of
// the running flag, which is set here too if start-up never got that far),
// releases the controller's descriptors, destroys the receiver and returns
// `exitCode`.
int EndStartup(std::unique_ptr<KSignalRcvThread> receiver, int exitCode);

} // namespace quill
