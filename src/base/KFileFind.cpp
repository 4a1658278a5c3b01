/*
 * Finds one directory entry for a path or a pattern and fills a KFileInfo about it. FindFirst
 * resets the record and resolves the text with FindEntry: a plain path must exist by lstat, while
 * a pattern takes the first entry, in readdir order, of its folder whose name matches the last
 * part. The result is then stat'ed, with a fallback to the link itself when a symbolic link's
 * target is missing. Name and directory flag are always filled; FillAttributes adds size, local
 * times and the R and H letters.
 */
#include "base/KFileFind.h"

#include "base/FileSystem.h"

#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

// The earliest year a date-time can hold; earlier times read as unknown.
constexpr int kEarliestYear = 1602;

KFileDateTime LocalDateTime(const struct timespec& time) {
    KFileDateTime result;
    std::tm fields{};
    const time_t seconds = time.tv_sec;
    // When the conversion fails or the year is before 1602, the all-zero result means unknown.
    if (!::localtime_r(&seconds, &fields) || fields.tm_year + 1900 < kEarliestYear)
        return result;
    result.year = uint16_t(fields.tm_year + 1900);
    result.month = uint8_t(fields.tm_mon + 1);
    result.day = uint8_t(fields.tm_mday);
    result.hour = uint16_t(fields.tm_hour);
    result.minute = uint8_t(fields.tm_min);
    result.second = uint8_t(fields.tm_sec);
    return result;
}

std::string_view NameOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    // "/tmp/a.log" gives "a.log"; a path without "/" is its own name.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

// The path of the entry: the pattern itself, or its folder's first entry
// whose name matches the pattern's last part.
std::string FindEntry(const std::string& pattern) {
    if (!quill::HasWildcard(pattern)) {
        struct stat info {};
        // lstat makes a dangling symbolic link count as present.
        return ::lstat(pattern.c_str(), &info) == 0 ? pattern : std::string();
    }
    const std::string folder = FolderOf(pattern);
    const std::string_view namePattern = NameOf(pattern);
    // The deleter closes the directory on every return path.
    std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), ::closedir);
    if (!directory)
        return {};
    // readdir order is the directory's own, so the first match is not necessarily the
    // alphabetically first.
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && quill::MatchesWildcard(name, namePattern))
            return (folder == "/" ? folder : folder + "/") + std::string(name);
    }
    return {};
}

void FillAttributes(KFileInfo& info, const std::string& path, const struct stat& status) {
    info.shortName = info.fileName;
    // Directories and devices report size 0.
    info.size = S_ISREG(status.st_mode) ? int64_t(status.st_size) : 0;
    info.lastAccess = LocalDateTime(status.st_atim);
    info.lastWrite = LocalDateTime(status.st_mtim);
    struct statx extended {};
    // Creation stays all zero when statx fails or the file system does not report a birth time.
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &extended) == 0 &&
        (extended.stx_mask & STATX_BTIME) != 0) {
        const struct timespec birth{time_t(extended.stx_btime.tv_sec), long(extended.stx_btime.tv_nsec)};
        info.creation = LocalDateTime(birth);
    }
    // 0222 covers the write bits of owner, group and others; only when all three are clear is the
    // entry ReadOnly.
    if ((status.st_mode & 0222) == 0) {
        info.attributes |= KFileAttribute::ReadOnly;
        info.attributeLetters += "R";
    }
    if (info.fileName.Bytes().starts_with('.')) {
        info.attributes |= KFileAttribute::Hidden;
        info.attributeLetters += "H";
    }
}

} // namespace

void KFileInfo::Clear() {
    *this = KFileInfo();
}

void KFileInfo::CopyFrom(const KFileInfo& other) {
    *this = other;
}

void KFileFind::Reset() {
    info_.Clear();
    pattern_ = KStr();
    found_ = false;
}

bool KFileFind::FindFirst(const KStr& pattern, KFindDetail detail) {
    Reset();
    // The pattern is kept even when the lookup fails.
    pattern_ = pattern;
    std::string name = pattern.ToUtf8();
    if (name.empty() || name.find('\0') != std::string::npos)
        return false;
    const std::string path = FindEntry(name);
    struct stat status {};
    // stat follows a symbolic link; when its target is missing, lstat describes the link itself.
    if (path.empty() || (::stat(path.c_str(), &status) != 0 && ::lstat(path.c_str(), &status) != 0))
        return false;
    info_.fileName = KStr::Utf8(NameOf(path));
    info_.isDirectory = S_ISDIR(status.st_mode);
    // The Executable level fills the same fields as Attributes.
    if (detail != KFindDetail::Name)
        FillAttributes(info_, path, status);
    // The executable kind of the files here (ELF) is none of the kinds the
    // record knows, so it stays 0 at every detail level.
    found_ = true;
    return true;
}
