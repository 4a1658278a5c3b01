/*
 * Works out the program's file and folder paths once and keeps them in a process-wide KAppPaths,
 * which callers read back by selector or through a format item. The constructor takes the
 * program's folder and name from the module file, the home folder from HOME or the password
 * database, and the config root from XDG_CONFIG_HOME or ~/.config. The settings folder is found or
 * created under that root, and the documents folder is read from user-dirs.dirs. Each folder that
 * cannot be had falls back to the program's folder, and the settings and log files are built on
 * the settings folder.
 */
#include "base/KAppPaths.h"

#include "base/FileSystem.h"
#include "base/KFile.h"
#include "base/KStrFunctions.h"

#include <cstdlib>
#include <memory>
#include <pwd.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view kSettingsFolderName = "quilloscope";
constexpr std::string_view kDocumentsKey = "XDG_DOCUMENTS_DIR=";
constexpr std::string_view kHomeVariable = "$HOME";

// Owned here between InitAppPaths and FreeAppPaths; AppendAppPath reads it, so a format item
// evaluated while it is null assigns an empty string or appends nothing.
std::unique_ptr<KAppPaths> appPaths;

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string HomeFolder() {
    // HOME counts only when it is absolute; otherwise the password entry of the real user id is
    // used, and an empty result means neither gave an absolute path.
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    // A fixed buffer for getpwuid_r: when the entry does not fit, the call fails and the home
    // folder comes back empty.
    std::vector<char> scratch(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, scratch.data(), scratch.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

// XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::string ConfigHome(const std::string& home) {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return config;
    return home.empty() ? std::string() : home + "/.config";
}

// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs: "$HOME/name" or an
// absolute path, in double quotes. "" when it is missing or malformed.
std::string DocumentsFromUserDirs(const std::string& config, const std::string& home) {
    KFile file;
    if (config.empty() || !file.Open(KStr::Utf8(config + "/user-dirs.dirs"), "r"))
        return {};
    std::string_view line;
    while (file.ReadLineView(line)) {
        // Leading blanks are dropped; on an all-blank line find_first_not_of gives npos, which min
        // clamps to the whole length.
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        if (!line.starts_with(kDocumentsKey))
            continue;
        std::string_view value = line.substr(kDocumentsKey.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // $HOME must be the whole value or be followed by '/': "$HOME/Documents" with home /home/u
        // gives /home/u/Documents, while "$HOMEDIR/x" is refused.
        if (value.starts_with(kHomeVariable) &&
            (value.size() == kHomeVariable.size() || value[kHomeVariable.size()] == '/'))
            return home.empty() ? std::string() : home + std::string(value.substr(kHomeVariable.size()));
        if (value.starts_with('/'))
            return std::string(value);
        // Only the first XDG_DOCUMENTS_DIR line is looked at; a value of any other form gives ""
        // without reading further lines.
        return {};
    }
    return {};
}

// The settings folder with its trailing "/", or "" when it can be neither
// found nor created.
std::string SettingsFolder(const std::string& config, const KStr& subfolder) {
    if (config.empty())
        return {};
    std::string folder = config + "/" + std::string(kSettingsFolderName);
    if (!subfolder.IsEmpty()) {
        folder += '/';
        folder += subfolder.ToUtf8();
    }
    const KStr name = KStr::Utf8(folder);
    if (quill::IsDirectory(folder) || EnsureDirectory(name))
        return WithSlash(folder);
    return {};
}

std::string DocumentsFolder(const std::string& config, const std::string& home) {
    const std::string documents = DocumentsFromUserDirs(config, home);
    if (quill::IsDirectory(documents))
        return WithSlash(documents);
    // With no home folder this is "", and the constructor then uses the program's folder.
    return WithSlash(home);
}

// `name` + `extension`, lowered.
KStr LoweredFileName(const KStr& name, const char* extension) {
    KStr file = name;
    file += extension;
    Lower(file);
    return file;
}

void AppendAppPath(KStr& target, const KFormatItem& item, KAppendMode mode) {
    // The selector rides in the item's first integer; Path returns null for one outside
    // 1..kSelectorCount.
    const KStr* path = appPaths ? appPaths->Path(int(item.Int(0))) : nullptr;
    if (path)
        target.Append(*path, mode);
    else if (mode == KAppendMode::Assign)
        target.Empty();
}

} // namespace

KAppPaths::KAppPaths(const KStr& subfolder) {
    const KStr module = KStr::Utf8(quill::ModuleFileName());
    const KStr programFolder(KFormatItem::PathPart(module, KPathPart::Drive | KPathPart::Folder));
    const KStr programName(KFormatItem::PathPart(module, KPathPart::Name));
    const std::string home = HomeFolder();
    const std::string config = ConfigHome(home);

    // Each path is kept at index selector - 1.
    KStr& exeIni = paths_[AppPathExeIni - 1];
    exeIni = programFolder;
    exeIni += LoweredFileName(programName, ".ini");

    KStr& dataDir = paths_[AppPathDataDir - 1];
    const std::string settings = SettingsFolder(config, subfolder);
    dataDir = settings.empty() ? programFolder : KStr::Utf8(settings);

    KStr& docDir = paths_[AppPathDocDir - 1];
    const std::string documents = DocumentsFolder(config, home);
    docDir = documents.empty() ? programFolder : KStr::Utf8(documents);

    // The settings and log files are built on dataDir, so they must be set after it; only the file
    // names are lowered, never the folder.
    paths_[AppPathIni - 1] = dataDir;
    paths_[AppPathIni - 1] += LoweredFileName(programName, ".ini");
    paths_[AppPathLog - 1] = dataDir;
    paths_[AppPathLog - 1] += LoweredFileName(programName, ".log");
}

const KStr* KAppPaths::Path(int selector) const {
    if (selector < 1 || selector > kSelectorCount)
        return nullptr;
    return &paths_[size_t(selector - 1)];
}

bool InitAppPaths(const KStr& subfolder) {
    if (!appPaths)
        appPaths = std::make_unique<KAppPaths>(subfolder);
    return true;
}

void FreeAppPaths() {
    appPaths.reset();
}

const KAppPaths* AppPaths() {
    return appPaths.get();
}

KFormatItem AppPathItem(int selector) {
    KFormatItem item;
    item.function = AppendAppPath;
    item.SetInt(0, selector);
    return item;
}
