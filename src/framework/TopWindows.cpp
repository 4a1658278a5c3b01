/*
 * Keeps the process-wide list of top-level windows, together with the main window, in AppState.
 * AddTopWindow creates a window and appends it unless it is a child kind; RemoveTopWindow closes,
 * destroys and deletes a listed window, while ForgetWindow only drops the references. List indexes
 * start at 1 and IndexOf gives 0 for a window not in the list, which every membership test here
 * relies on.
 */
#include "framework/TopWindows.h"

#include "base/AppName.h"
#include "framework/AppState.h"
#include "framework/KWin0.h"
#include "framework/MessageLoop.h"
#include "platform/WindowSystem.h"

KWin0* AddTopWindow(KWin0* owner, int id, KWin0* window) {
    if (!window || !window->Create(owner, id, KRect{}))
        return nullptr;
    if (!isChildKind(window->Kind())) {
        quill::AppState& state = quill::appState();
        // A window that is already listed is not added a second time.
        if (state.topWindows.IndexOf(window) == 0)
            state.topWindows.AddTail(window);
        window->OnParentCreated();
    }
    return window;
}

void RemoveTopWindow(KWin0* window) {
    quill::AppState& state = quill::appState();
    if (!window || state.topWindows.IndexOf(window) == 0)
        return;
    if (window->IsVisible())
        CloseWindow(window);
    window->Destroy();
    // Closing may have changed the list; the window is looked up again.
    if (const int index = state.topWindows.IndexOf(window)) {
        // The entry leaves the list without the window being released by it; the next line deletes
        // the window.
        state.topWindows.RemoveAt(index, KRelease::Keep);
        delete window;
    }
}

bool AllTopWindowsHidden() {
    const quill::AppState& state = quill::appState();
    // Outside the loop the answer is false even with no windows; inside it, an empty list counts
    // as all hidden.
    if (!state.loopRunning)
        return false;
    for (int i = 1; i <= state.topWindows.Count(); ++i)
        if (const KWin0* window = state.topWindows.At(i); window && window->IsVisible())
            return false;
    return true;
}

int TopWindowCount() {
    return quill::appState().topWindows.Count();
}

KWin0* TopWindowAt(int index) {
    return quill::appState().topWindows.At(index);
}

bool IsLoopRunning() {
    return quill::appState().loopRunning;
}

void SetAppWindow(KWin0* window) {
    quill::appState().appWindow = window;
    quill::WindowSystem* system = quill::WindowSystem::current();
    // The window is remembered as the main window even when no property can be set.
    if (!window || !window->HasWindow() || !system || AppName().Count() == 0)
        return;
    system->setProperty(window->Handle(), AppName().ToUtf8(), kAppWindowPropertyValue);
}

KWin0* AppWindow() {
    return quill::appState().appWindow;
}

void ForgetWindow(const KWin0* window) {
    quill::AppState& state = quill::appState();
    if (state.appWindow == window)
        state.appWindow = nullptr;
    if (const int index = state.topWindows.IndexOf(window))
        state.topWindows.RemoveAt(index, KRelease::Keep);
}
