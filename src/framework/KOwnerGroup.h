#pragma once

#include "base/KList.h"

class KWin0;

// A container that keeps windows in an ordered list of its own beside
// their parent's (a frame keeping its framed children). A window in a
// group reports focus changes to the group's host rather than to its
// parent, unless it asks otherwise (win_flag::ReportsToParent).
class KOwnerGroup {
public:
    explicit KOwnerGroup(KWin0* host) : host_(host) {}
    KOwnerGroup(const KOwnerGroup&) = delete;
    KOwnerGroup& operator=(const KOwnerGroup&) = delete;
    ~KOwnerGroup();

    [[nodiscard]] KWin0* Host() const { return host_; }
    [[nodiscard]] const KLList<KWin0*>& Windows() const { return windows_; }

private:
    friend class KWin0;
    KWin0* host_;
    KLList<KWin0*> windows_;
};
