#pragma once

class KStr;

// Per-instance lock files: every running instance of the program holds one
// of "<base>.lock.001" to "<base>.lock.049" open with a write lock, so a
// second instance takes the next free number. They mark instances; nothing
// refuses to start.

// Takes the first free lock file; one per process (a second call fails at
// once until ReleaseInstanceLock). `base` empty means the settings folder
// followed by the program file's name without extension (the program paths
// must have been built then). On success `number` is the lock's number,
// `base` becomes the lock file's full name and `stale` tells whether the
// file was already there (left by an instance that did not end cleanly).
// False with number 0 when none of the 49 could be taken.
bool AcquireInstanceLock(KStr& base, int& number, bool& stale);

// Deletes the lock file and closes it; a later AcquireInstanceLock may take
// one again.
void ReleaseInstanceLock();
