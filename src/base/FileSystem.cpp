/*
 * Path helpers over UTF-8 system names. Each public function turns its KStr into a name through
 * SystemName, which returns an empty name when there is a zero byte, and an empty name makes the
 * call fail. FileExists treats a wildcard in the last part as a pattern and tests it against each
 * entry of that folder with MatchesWildcard. EnsureDirectory creates each missing prefix of the
 * path in turn.
 */
#include "base/FileSystem.h"

#include "base/KStr.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kSeparator = '/';

std::string SystemName(const KStr& path) {
    std::string name = path.ToUtf8();
    // A zero byte would cut the name short at the system and name another file.
    if (name.find('\0') != std::string::npos)
        return {};
    return name;
}

bool EntryExists(const std::string& name) {
    struct stat info {};
    // lstat does not follow links, so a dangling link still counts as existing.
    return !name.empty() && ::lstat(name.c_str(), &info) == 0;
}

std::string_view FolderPart(std::string_view path) {
    const size_t slash = path.rfind(kSeparator);
    if (slash == std::string_view::npos)
        return ".";
    // A slash at position 0 leaves the root as the folder; e.g. "/a*" gives folder "/" and pattern
    // "a*".
    return slash == 0 ? std::string_view("/") : path.substr(0, slash);
}

std::string_view NamePart(std::string_view path) {
    const size_t slash = path.rfind(kSeparator);
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool AnyEntryMatches(std::string_view path) {
    const std::string folder(FolderPart(path));
    const std::string_view pattern = NamePart(path);
    std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), ::closedir);
    if (!directory)
        return false;
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string_view name = entry->d_name;
        // The dot entries are skipped, so "*" never matches them; other names starting with "."
        // still can.
        if (name == "." || name == "..")
            continue;
        if (quill::MatchesWildcard(name, pattern))
            return true;
    }
    return false;
}

} // namespace

namespace quill {

std::string ModuleFileName() {
    std::string name(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", name.data(), name.size());
    if (length <= 0 || size_t(length) >= name.size())
        return {};
    name.resize(size_t(length));
    return name;
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
    // Greedy matching with one remembered "*": linear in practice and never
    // recursive, whatever the pattern.
    size_t n = 0;
    size_t p = 0;
    size_t starAt = std::string_view::npos;
    size_t resumeAt = 0;
    // E.g. name "abc" with pattern "a*c": 'a' matches; the star sets starAt=1, resumeAt=1; 'b'
    // fails against 'c', so the star takes it (n=2, p=2); 'c' matches and the loop ends with p=3,
    // giving true.
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::string_view::npos) {
            // After a mismatch past a star, the star takes one more byte and matching restarts
            // just after it.
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "ab*" matches "ab".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool HasWildcard(std::string_view path) {
    return NamePart(path).find_first_of("*?") != std::string_view::npos;
}

} // namespace quill

bool FileExists(const KStr& path) {
    const std::string name = SystemName(path);
    if (name.empty())
        return false;
    // Only the last part can be a pattern; "*" or "?" in a folder part is taken literally by
    // opendir.
    return quill::HasWildcard(name) ? AnyEntryMatches(name) : EntryExists(name);
}

bool CreateDirectoryStr(const KStr& path) {
    const std::string name = SystemName(path);
    return !name.empty() && ::mkdir(name.c_str(), 0777) == 0;
}

bool DeleteFileStr(const KStr& path) {
    const std::string name = SystemName(path);
    return !name.empty() && ::unlink(name.c_str()) == 0;
}

bool EnsureDirectory(const KStr& folder) {
    const std::string path = SystemName(folder);
    if (path.empty())
        return false;
    // Each prefix up to a "/" (and at last the whole path) is made when
    // missing; the root and repeated slashes give empty prefixes.
    size_t end = 0;
    while (end != std::string::npos) {
        // Searching from end + 1 skips a leading slash. For "/a/b" this tries "/a", then the whole
        // "/a/b" once find returns npos.
        end = path.find(kSeparator, end + 1);
        const std::string prefix = path.substr(0, end);
        if (prefix.empty() || prefix.back() == kSeparator || EntryExists(prefix))
            continue;
        // EEXIST covers a folder made by someone else between the existence check and mkdir.
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    // This final check rejects a path whose last part exists but is not a folder.
    return quill::IsDirectory(path);
}
