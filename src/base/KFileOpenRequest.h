#pragma once

#include <cstdint>

// How an open treats an existing file.
enum class KFileOpenKind : uint8_t {
    Plain,        // open as it is (create it when asked)
    Append,       // open for reading and writing, positioned at the end
    CreateAlways, // create, or truncate what is there
};

// Which other openers the file is shared with. Kept with the open file; the
// operating system here has no mandatory sharing, so a class that needs
// exclusion (the instance lock file) takes an advisory lock itself.
enum class KFileShare : uint8_t { None, Read, Write };

// The two short texts of KFileClass::Open ("r", "wc", "c", "a", "ac"; share
// "r", "w", "rw") read into what the open asks of the system.
//
//   first mode letter    access       kind          creates
//   (no mode text)       read         Plain         no
//   a / A                read, write  Append        when the 2nd letter is c/C
//   c / C                read, write  CreateAlways  yes (truncates)
//   r R w W              r: read, w: write (first three letters scanned), Plain,
//                        c among them: creates without truncating
//   anything else        read         Plain         no
//
// Share: the first two letters; r gives Read, w gives Write, both give Write.
struct KFileOpenRequest {
    bool read = true;
    bool write = false;
    bool create = false;
    KFileOpenKind kind = KFileOpenKind::Plain;
    KFileShare share = KFileShare::None;

    // Either text may be null.
    static KFileOpenRequest Parse(const char* mode, const char* share);

    // The flags for open(2): access, O_CREAT, O_TRUNC, O_APPEND, O_CLOEXEC.
    [[nodiscard]] int SystemFlags() const;
};
