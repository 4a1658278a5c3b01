#include "framework/KWinApp.h"

#include "framework/AppState.h"
#include "framework/KWin0.h"
#include "framework/MessageLoop.h"
#include "framework/TopWindows.h"

int KWinApp::Run() {
    quill::AppState& state = quill::appState();
    state.loopRunning = true;
    static constexpr uint8_t kNeverSet = 0;
    PumpMessages(kNeverSet);
    // The loop is over before the windows go, so that closing them asks for
    // no second quit.
    state.loopRunning = false;
    while (KWin0* window = TopWindowAt(1))
        RemoveTopWindow(window);
    exitCode_ = state.exitCode;
    // A later run in the same process starts from a clean slate.
    state.exitCode = 0;
    return exitCode_;
}
