#pragma once

#include "base/KHandle.h"

#include <cstdint>

class KStr;

// A mutex that other processes can find by name: a named POSIX semaphore
// "/<name>" with one free slot, so a wait takes it and a second wait (from
// any thread, the taker included) times out until it is given back. The
// program uses it only to mark a running instance; nothing waits on it.
//
// The name is machine-wide. The process that created it removes the name
// again when it closes the mutex, so a later Create of the same name by a
// process still holding its own opening starts a fresh one; a killed creator
// leaves the name behind. Either way `existed` is information, not a guard.
class KMutex : public KHandle {
public:
    KMutex() = default;

    // Closes, then creates the named mutex, or opens it when a mutex of that
    // name is already there (then Existed() becomes true; it is never reset).
    // An empty name makes a mutex no other process can find. A name holding
    // "/" or a zero byte, or longer than the system takes, fails. True when
    // a mutex is held afterwards.
    bool Create(const KStr& name);
    // An unnamed mutex.
    bool Create();

    // Some Create found the name already present.
    [[nodiscard]] bool Existed() const { return existed_ != 0; }

private:
    uint8_t existed_ = 0;
};
