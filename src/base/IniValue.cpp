/*
 * Reads and writes one per-user setting through a KIniFile opened for each call; a failed read
 * yields the fallback, still returning true.
 */
#include "base/IniValue.h"

#include "base/KIniFile.h"

bool IniGetValue(const KStr& section, const KStr& key, KStr& value, const KStr& fallback) {
    const KIniFile settings(KIniFile::kPerUser);
    if (!settings.GetValue(section, key, value))
        value = fallback;
    return true;
}

bool IniSetValue(const KStr& section, const KStr& key, const KStr& value) {
    KIniFile settings(KIniFile::kPerUser);
    return settings.SetValue(section, key, value);
}
