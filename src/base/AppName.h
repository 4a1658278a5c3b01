#pragma once

class KMutex;
class KStr;

// The application name and the named mutex that marks a running instance.
//
// The application window is marked with a property named by the application
// name, so other processes can find the running program's main window. That
// needs windows: SetAppWindow belongs to the framework, which remembers the
// window and, when AppName() is not empty, attaches the property AppName()
// with kAppWindowPropertyValue.

inline constexpr int kAppWindowPropertyValue = 1000;

// With a name that is not empty: keeps it as the application name and creates
// the named mutex under it (opening it when another instance made it; a
// mutex made by an earlier call is closed first). When the mutex cannot be
// had, one line goes to the error log (129, "kapp", 60) and nothing else
// happens: a second instance is never refused.
void SetAppName(const KStr& name);

// The application name; empty before SetAppName.
[[nodiscard]] const KStr& AppName();
// The application mutex (holds nothing before SetAppName).
[[nodiscard]] const KMutex& AppMutex();
