#pragma once

#include "base/KList.h"
#include "base/KStr.h"
#include "framework/MessageLoop.h"

class KWin0;

namespace quill {

// The framework's process-wide state (one per process, user-interface
// thread only). Private to the framework: the functions of MessageLoop.h
// and TopWindows.h are its interface.
struct AppState {
    KLList<KWin0*> topWindows;
    bool loopRunning = false;
    int exitCode = 0;
    KWin0* appWindow = nullptr;
    KStr trace;
    KExitCallback exitCallback = nullptr;
    // Message pumps running, innermost counted last.
    int pumpDepth = 0;
};

AppState& appState();

} // namespace quill
