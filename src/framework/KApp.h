#pragma once

#include <cstdint>

// The application object: the program's entry creates one and runs its
// hooks in order (Initialise, CreateWindows, Run, AfterRun, Finish). This
// base knows nothing of windows; KWinApp runs the message loop.
class KApp {
public:
    KApp() = default;
    KApp(const KApp&) = delete;
    KApp& operator=(const KApp&) = delete;

    virtual ~KApp();
    // Before any window exists (nothing).
    virtual void Initialise();
    // Makes the program's windows (nothing).
    virtual void CreateWindows();
    // Runs the program; returns its exit code (here the exit-code member).
    virtual int Run();
    // After the run, while the process-wide state still stands (nothing).
    virtual void AfterRun();
    // Last, before the object is deleted (nothing).
    virtual void Finish();
    // A question the program may ask its application object (false).
    virtual bool Query();

    [[nodiscard]] int ExitCode() const { return exitCode_; }

protected:
    int32_t exitCode_ = 0;
};
