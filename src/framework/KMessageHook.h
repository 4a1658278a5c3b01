#pragma once

#include <cstdint>

class KWin0;
struct KMessage;

// A message hook sees every message of the window it is attached to before
// the window's own levels do, and may answer it in their place (drag and
// drop attaches one). Hooks form a chain, newest first. A window does not
// own its hooks: whoever attaches one detaches it before it goes.
class KMessageHook {
public:
    KMessageHook() = default;
    KMessageHook(const KMessageHook&) = delete;
    KMessageHook& operator=(const KMessageHook&) = delete;
    virtual ~KMessageHook() = default;

    // True when the hook handled the message; `result` is then the answer.
    virtual bool HandleMessage(KWin0& window, const KMessage& message, intptr_t& result) = 0;

private:
    friend class KWin0;
    KMessageHook* next_ = nullptr;
};
