#pragma once

#include <cstdint>

class KStr;
class KWin0;

// The message loop and the end of the program. All of it runs on the
// user-interface thread.

// Sets the program's exit code and ends the message loop (ZvExitLoop).
void ZvExit(int code);
// Asks the message loop to end (the quit message, carrying 0); the exit
// code stays as ZvExit left it.
void ZvExitLoop();
// The exit code ZvExit set (0 until it is called, and again after Run).
[[nodiscard]] int ZvExitCode();

// Takes, translates and hands out messages until the flag becomes non-zero
// or the quit message arrives. A quit that ends an inner run (a modal run
// inside another run, or any run before the application's loop) is asked
// again, so that every run around it ends as well.
void PumpMessages(const uint8_t& stopFlag);
// Hands out every message that is already waiting, then returns (for long
// operations that keep the windows alive). A quit message is left for the
// loop.
void PumpWaitingMessages();

// Makes the innermost run look at its stop flag again: a flag set while
// the window system was handling a sent message (a close from the window
// manager) would otherwise be seen only with the next message.
void WakeMessageLoop();

// Sends the window the close message; false when it has no window.
bool CloseWindow(KWin0* window);

// A function the program's entry calls once the loop has ended, before the
// application object finishes (null: none).
using KExitCallback = void (*)();
void SetExitCallback(KExitCallback callback);
// Calls the registered exit callback, if any.
void CallExitCallback();

// The application's trace: closes by command append "Close(<id>):".
[[nodiscard]] KStr& AppTraceText();
