/*
 * Adds commands and timers to the keyboard level: a command message is split into an id (low word)
 * and a code (high word) for OnCommand and ends here, while a timer message reaches OnTimer and
 * then the lower levels. SendCommand and PostCommand pack an id and a code and pass this window's
 * handle as the sender; SetTimer and KillTimer act on this window's handle. Without a target, a
 * window or a window system they do nothing and give 0 or false.
 */
#include "framework/KWin4.h"

#include "platform/WindowSystem.h"

namespace msg = quill::msg;

int KWin4::GetLevel() const {
    return win_level::Win4;
}

intptr_t KWin4::HandleMessage(const KMessage& message) {
    switch (message.id) {
    case msg::Command:
        OnCommand(static_cast<int>(quill::lowWord(message.wParam)),
                  static_cast<int>(quill::highWord(message.wParam)));
        return 0;
    case msg::Timer:
        // The levels below may also keep timers of their own.
        OnTimer(message.wParam);
        break;
    default:
        break;
    }
    return KWin3::HandleMessage(message);
}

void KWin4::OnTimer(uintptr_t /*id*/) {}
void KWin4::OnCommand(int /*id*/, int /*code*/) {}

intptr_t KWin4::SendCommand(KWin0* target, int id, int code) {
    if (!target || !HasWindow())
        return 0;
    return target->Send(msg::Command, quill::packCommand(id, code), Handle().asParam());
}

bool KWin4::PostCommand(KWin0* target, int id, int code) {
    return target && HasWindow() &&
           target->Post(msg::Command, quill::packCommand(id, code), Handle().asParam());
}

bool KWin4::SetTimer(uintptr_t id, uint32_t periodMs) {
    quill::WindowSystem* system = System();
    return system && HasWindow() && system->setTimer(Handle(), id, periodMs);
}

bool KWin4::KillTimer(uintptr_t id) {
    quill::WindowSystem* system = System();
    return system && HasWindow() && system->killTimer(Handle(), id);
}
