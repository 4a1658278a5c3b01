#pragma once

#include "base/KFile.h"
#include "base/KStr.h"

#include <string>
#include <string_view>

// A settings file: bracketed section headers and name=value lines, read
// whole on construction and written back whole by Save (and by the
// destructor when anything changed).
//
// Sections, keys and the names before "=" are compared after removing spaces
// at both ends and raising letters to capitals, so " a " finds "A = 1" under
// "[default]". A section is searched only up to the next header, so of a
// header that occurs twice only the first occurrence counts. Values are only
// trimmed of spaces. What SetValue writes is spelled as the caller gave it.
//
// Every line of the file is kept, however many there are. Save writes a new
// file beside the old one and renames it over the old one, so a save that
// fails or is interrupted leaves the old file as it was.
class KIniFile : public KFile {
public:
    // Selectors: the settings file beside the program, or the per-user one
    // (any other value picks that too).
    static constexpr int kBesideProgram = 1;
    static constexpr int kPerUser = 0;

    // No file: values set are lost unless Load names one.
    KIniFile();
    // kBesideProgram loads AppPathExeIni, anything else AppPathIni; nothing
    // when the program paths have not been built.
    explicit KIniFile(int selector);
    explicit KIniFile(const KStr& path);
    // Saves when anything changed.
    ~KIniFile() override;

    // Reads the file. A file that cannot be opened reads as empty (and
    // IsLoaded stays false); SetValue then builds it from nothing.
    void Load(const KStr& path);
    // Writes every line with CR LF. False (the old file untouched) when the
    // new file cannot be written completely or put in place.
    bool Save();

    // True and the value when the key is in the section ("[Name]", brackets
    // included). False when nothing was loaded or section or key is empty.
    bool GetValue(const KStr& section, const KStr& key, KStr& value) const;
    // Replaces the key's line in place, or adds the key at the end of the
    // section, or adds the section at the end. False when section or key is
    // empty.
    bool SetValue(const KStr& section, const KStr& key, const KStr& value);

    [[nodiscard]] bool IsLoaded() const { return loaded_; }
    [[nodiscard]] bool IsDirty() const { return dirty_; }
    [[nodiscard]] const KStr& Path() const { return path_; }
    // The lines joined by LF, byte for byte as read.
    [[nodiscard]] std::string_view Content() const { return content_; }

private:
    // Writes the content to `file` (a new file) and makes sure all of it
    // reached the disk.
    bool WriteContentTo(const KStr& file);

    std::string content_;
    KStr path_;
    bool loaded_ = false;
    bool dirty_ = false;
};
