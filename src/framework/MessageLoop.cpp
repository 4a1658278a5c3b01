#include "framework/MessageLoop.h"

#include "framework/AppState.h"
#include "framework/KWin0.h"
#include "platform/WindowSystem.h"

namespace quill {

AppState& appState() {
    static AppState state;
    return state;
}

} // namespace quill

namespace {

// A run that is not the application's own loop passes a quit on to the
// runs around it (or to the loop that is still to come).
bool passesQuitOn(const quill::AppState& state) {
    return !(state.loopRunning && state.pumpDepth == 1);
}

} // namespace

void ZvExit(int code) {
    quill::appState().exitCode = code;
    ZvExitLoop();
}

void ZvExitLoop() {
    if (quill::WindowSystem* system = quill::WindowSystem::current())
        system->postQuitMessage(0);
}

int ZvExitCode() {
    return quill::appState().exitCode;
}

void PumpMessages(const uint8_t& stopFlag) {
    quill::WindowSystem* system = quill::WindowSystem::current();
    if (!system)
        return;
    quill::AppState& state = quill::appState();
    ++state.pumpDepth;
    quill::Message message;
    while (!stopFlag) {
        if (!system->getMessage(message)) {
            if (passesQuitOn(state))
                system->postQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        system->translateMessage(message);
        system->dispatchMessage(message);
    }
    --state.pumpDepth;
}

void PumpWaitingMessages() {
    quill::WindowSystem* system = quill::WindowSystem::current();
    if (!system)
        return;
    quill::Message message;
    while (system->peekMessage(message, quill::PeekMode::Remove)) {
        if (message.id == quill::msg::Quit) {
            system->postQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        system->translateMessage(message);
        system->dispatchMessage(message);
    }
}

void WakeMessageLoop() {
    // A message for no window: the run takes it, hands it to nobody and
    // tests its flag.
    if (quill::WindowSystem* system = quill::WindowSystem::current())
        system->postMessage({}, quill::msg::Null);
}

bool CloseWindow(KWin0* window) {
    if (!window || !window->HasWindow())
        return false;
    window->Send(quill::msg::Close);
    return true;
}

void SetExitCallback(KExitCallback callback) {
    quill::appState().exitCallback = callback;
}

void CallExitCallback() {
    if (const KExitCallback callback = quill::appState().exitCallback)
        callback();
}

KStr& AppTraceText() {
    return quill::appState().trace;
}
