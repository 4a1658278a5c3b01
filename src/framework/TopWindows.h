#pragma once

class KWin0;

// The list of top-level windows: every window a form created that is not a
// child window. The list owns its windows: they are deleted when removed
// and when the application's loop has ended.

// Creates the window with that owner (its parent) and id and an empty
// rectangle (it sizes itself). Unless it is a child window, it joins the
// list (which now owns it) and hears OnParentCreated. Returns the window,
// or null when it could not be created (the caller keeps it then).
KWin0* AddTopWindow(KWin0* owner, int id, KWin0* window);
// When the window is in the list: closes it if it is visible, destroys it,
// takes it out of the list and deletes it.
void RemoveTopWindow(KWin0* window);
// True while the loop runs and no window of the list is visible.
[[nodiscard]] bool AllTopWindowsHidden();
[[nodiscard]] int TopWindowCount();
// 1 <= index <= TopWindowCount(); null outside.
[[nodiscard]] KWin0* TopWindowAt(int index);
// Whether the application's loop is running.
[[nodiscard]] bool IsLoopRunning();

// Remembers the program's main window and, when the application name is
// set (SetAppName), gives the window a property of that name with the
// value 1000 so that other programs can find it.
void SetAppWindow(KWin0* window);
[[nodiscard]] KWin0* AppWindow();

// For the window destructor: forgets a window that goes, wherever the
// process-wide state still names it.
void ForgetWindow(const KWin0* window);
