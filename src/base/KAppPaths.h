#pragma once

#include "base/KFormatItem.h"
#include "base/KStr.h"

#include <array>

// Selectors of the program's paths.
inline constexpr int AppPathIni = 1;     // settings folder + program name + ".ini"
inline constexpr int AppPathLog = 2;     // settings folder + program name + ".log"
inline constexpr int AppPathExeIni = 3;  // the program's own path with ".ini"
inline constexpr int AppPathDataDir = 4; // the per-user settings folder, ending in "/"
inline constexpr int AppPathDocDir = 5;  // the user's documents folder, ending in "/"

// The program's paths, worked out once at start-up.
//
// The settings folder is ${XDG_CONFIG_HOME:-~/.config}/quilloscope (plus a
// subfolder when one is given), created when missing; when it can be neither
// found nor created the program's own folder stands in. The documents folder
// is XDG_DOCUMENTS_DIR of the user's user-dirs.dirs, else the home folder.
//
// Only the file names are lowered (A-Z and the Latin-1 capitals): the folders
// are kept as the system spells them, since file names here are
// case-sensitive.
class KAppPaths {
public:
    static constexpr int kSelectorCount = 5;

    explicit KAppPaths(const KStr& subfolder);

    // The path of a selector (1 <= selector <= kSelectorCount), or null.
    [[nodiscard]] const KStr* Path(int selector) const;

private:
    std::array<KStr, kSelectorCount> paths_;
};

// Builds the process-wide paths once (later calls keep the first ones).
// Never fails: folders that cannot be had fall back to the program's folder.
bool InitAppPaths(const KStr& subfolder);
// Deletes them; InitAppPaths may build them anew afterwards.
void FreeAppPaths();
// The process-wide paths, or null outside InitAppPaths .. FreeAppPaths.
const KAppPaths* AppPaths();

// The program-path format item: assigning or appending it to a KStr gives
// the path of `selector`. An unknown selector, or no paths yet, leaves the
// target as it is (empty when assigning).
KFormatItem AppPathItem(int selector);
