#pragma once

#include "framework/KApp.h"

// The application object of a windowed program: Run is the message loop.
class KWinApp : public KApp {
public:
    // Handles messages until the quit message (the last main window closed,
    // or ZvExit), then closes, destroys and deletes every top-level window
    // that is left. Returns the exit code ZvExit set, 0 without one.
    int Run() override;
};
