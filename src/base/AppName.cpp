#include "base/AppName.h"

#include "base/ErrorLog.h"
#include "base/KMutex.h"
#include "base/KStr.h"

namespace {

constexpr int kMutexFailedCode = 129;
constexpr const char* kMutexFailedSource = "kapp";
constexpr int kMutexFailedLine = 60;

struct AppNameState {
    KStr name;
    KMutex mutex;
};

// Lives with the process's static objects, so the mutex (and, for its
// creator, the name) goes at exit.
AppNameState& NameState() {
    static AppNameState state;
    return state;
}

} // namespace

void SetAppName(const KStr& name) {
    if (name.IsEmpty())
        return;
    AppNameState& state = NameState();
    state.name = name;
    if (!state.mutex.Create(name))
        ErrorLogWrite(kMutexFailedCode, kMutexFailedSource, kMutexFailedLine);
}

const KStr& AppName() {
    return NameState().name;
}

const KMutex& AppMutex() {
    return NameState().mutex;
}
