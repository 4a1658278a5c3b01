#pragma once

#include <string>
#include <string_view>

class KStr;

// Path functions over the system's file names (UTF-8, folders separated by
// "/"). Each takes a KStr and converts it at the call.

// True when an entry of that name exists (a file, a folder or a link). A
// last part holding "*" or "?" is a pattern: true when any entry of its
// folder matches.
bool FileExists(const KStr& path);
// Creates every missing folder of `folder` (given without a trailing "/"),
// from the root down. False at the first folder that can be neither found
// nor created (the folders made before it stay), and when the whole path
// names something that is not a folder.
bool EnsureDirectory(const KStr& folder);
// One folder; false when it cannot be created (also when it exists).
bool CreateDirectoryStr(const KStr& path);
// One file; false when it cannot be deleted.
bool DeleteFileStr(const KStr& path);

namespace quill {

// The program's own file (/proc/self/exe) as UTF-8, or "" when unknown.
std::string ModuleFileName();
// True for a folder (or a link to one).
bool IsDirectory(const std::string& path);
// `name` matches `pattern`, where "*" stands for any run of bytes and "?"
// for one byte; every other byte stands for itself.
bool MatchesWildcard(std::string_view name, std::string_view pattern);
// True when the last part of `path` holds "*" or "?".
bool HasWildcard(std::string_view path);

} // namespace quill
