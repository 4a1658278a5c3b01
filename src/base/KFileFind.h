#pragma once

#include "base/KFileInfo.h"
#include "base/KStr.h"

// How much a lookup fills in.
enum class KFindDetail : uint8_t {
    Name = 0,       // name and directory flag
    Attributes = 1, // also size, times and attributes
    Executable = 2, // also the executable kind
};

// One directory lookup: the entry a path names, or the first entry of its
// folder that matches a last part holding "*" or "?". There is no next step.
class KFileFind {
public:
    // Looks up `pattern`; true when an entry was found (then Info() tells
    // about it).
    bool FindFirst(const KStr& pattern, KFindDetail detail = KFindDetail::Attributes);
    // Forgets the lookup.
    void Reset();

    [[nodiscard]] bool Found() const { return found_; }
    [[nodiscard]] const KFileInfo& Info() const { return info_; }
    [[nodiscard]] const KStr& Pattern() const { return pattern_; }

private:
    KFileInfo info_;
    KStr pattern_;
    bool found_ = false;
};
