#pragma once

#include "base/KStr.h"

#include <cstdint>

// A calendar date and time in local time; all zero when unknown.
struct KFileDateTime {
    uint16_t year = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    uint16_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;

    friend bool operator==(const KFileDateTime&, const KFileDateTime&) = default;
};

// Attribute bits of a directory entry.
struct KFileAttribute {
    static constexpr int ReadOnly = 1; // no write permission for anyone
    static constexpr int Hidden = 2;   // the name starts with "."
    static constexpr int System = 4;   // never set here
    static constexpr int Archive = 8;  // never set here
};

// What a directory lookup tells about one entry.
class KFileInfo {
public:
    KFileInfo() = default;
    KFileInfo(const KFileInfo&) = default;
    KFileInfo& operator=(const KFileInfo&) = default;
    virtual ~KFileInfo() = default;

    // Back to the empty record.
    virtual void Clear();
    virtual void CopyFrom(const KFileInfo& other);

    KFileDateTime creation;
    KFileDateTime lastAccess;
    KFileDateTime lastWrite;
    KStr fileName;
    // The long name: the file systems here have no short names.
    KStr shortName;
    int64_t size = 0;
    // 0 none, 1 "MZ", 2 "NE", 3 "PE" with a version, 4 "PE" without; the
    // program's own files (ELF) report 0.
    int32_t executableKind = 0;
    // Some of "R", "H", "S", "A", in that order.
    KStr attributeLetters;
    int32_t attributes = 0;
    bool isDirectory = false;
};
