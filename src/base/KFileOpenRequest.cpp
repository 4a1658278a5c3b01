/*
 * Reads the short mode and share texts of an open into a KFileOpenRequest and turns that into
 * open(2) flags. Parse picks the open kind by the first mode letter, compared without case, and
 * scans the share text separately; SystemFlags then maps the access, creation and kind fields onto
 * flags.
 */
#include "base/KFileOpenRequest.h"

#include <fcntl.h>

namespace {

constexpr int kModeLettersScanned = 3;
constexpr int kShareLettersScanned = 2;

bool IsLetter(char ch, char lower) {
    // Accepts the lowercase letter or its capital, so 'w' and 'W' both match.
    return ch == lower || ch == char(lower - 'a' + 'A');
}

void ScanAccessLetters(const char* mode, KFileOpenRequest& request) {
    // read is cleared first, so "w" alone is write-only and "wc" gives O_WRONLY with O_CREAT;
    // scanning stops at the terminating zero.
    request.read = false;
    for (int i = 0; i < kModeLettersScanned && mode[i] != '\0'; ++i) {
        if (IsLetter(mode[i], 'r'))
            request.read = true;
        else if (IsLetter(mode[i], 'w'))
            request.write = true;
        else if (IsLetter(mode[i], 'c'))
            request.create = true;
    }
}

KFileShare ScanShareLetters(const char* share) {
    bool read = false;
    bool write = false;
    // A null share text is allowed, and only the first two letters count, so "wr" and "rw" both
    // give Write.
    for (int i = 0; share && i < kShareLettersScanned && share[i] != '\0'; ++i) {
        read = read || IsLetter(share[i], 'r');
        write = write || IsLetter(share[i], 'w');
    }
    if (write)
        return KFileShare::Write;
    return read ? KFileShare::Read : KFileShare::None;
}

} // namespace

KFileOpenRequest KFileOpenRequest::Parse(const char* mode, const char* share) {
    KFileOpenRequest request;
    request.share = ScanShareLetters(share);
    // Without a mode the defaults stand: read-only, Plain, no creation.
    if (!mode)
        return request;
    const char first = mode[0];
    if (IsLetter(first, 'a')) {
        request.write = true;
        request.kind = KFileOpenKind::Append;
        // For "a" the second character is the terminator, so nothing is created.
        request.create = IsLetter(mode[1], 'c');
    } else if (IsLetter(first, 'c')) {
        request.write = true;
        request.kind = KFileOpenKind::CreateAlways;
        request.create = true;
    } else if (IsLetter(first, 'r') || IsLetter(first, 'w')) {
        ScanAccessLetters(mode, request);
    }
    return request;
}

int KFileOpenRequest::SystemFlags() const {
    // O_CLOEXEC keeps the descriptor from being inherited by programs this process executes.
    int flags = O_CLOEXEC;
    if (read && write)
        flags |= O_RDWR;
    else if (write)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    if (create)
        flags |= O_CREAT;
    if (kind == KFileOpenKind::CreateAlways)
        flags |= O_TRUNC;
    // Every write lands at the end, so lines appended by several processes
    // (the error log) never overwrite each other.
    if (kind == KFileOpenKind::Append)
        flags |= O_APPEND;
    return flags;
}
