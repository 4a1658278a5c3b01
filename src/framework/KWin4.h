#pragma once

#include "framework/KWin3.h"

// The fifth level: commands and timers. Children tell their parent what
// happened with command notifications (an id and a code); timers tick by
// id.
class KWin4 : public KWin3 {
public:
    [[nodiscard]] int GetLevel() const override;
    intptr_t HandleMessage(const KMessage& message) override;

    // ---- virtual operations added by this level, in slot order
    // A timer of this window fired.
    virtual void OnTimer(uintptr_t id);
    // A command: the id (a control's id, a menu command) and the
    // notification code.
    virtual void OnCommand(int id, int code);

    // ---- commands and timers
    // Sends the target a command that names this window as its sender.
    intptr_t SendCommand(KWin0* target, int id, int code);
    // The same, queued.
    bool PostCommand(KWin0* target, int id, int code);
    // Starts (or restarts) a timer of this window; at least 10 ms apart.
    bool SetTimer(uintptr_t id, uint32_t periodMs);
    bool KillTimer(uintptr_t id);
};
