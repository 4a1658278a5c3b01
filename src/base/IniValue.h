#pragma once

class KStr;

// The program's per-user settings (AppPathIni), one access at a time: every
// call reads the file anew, and every set writes it back at once.

// The value of `key` in `section`, or `fallback` when the file, the section
// or the key is missing. Always true.
bool IniGetValue(const KStr& section, const KStr& key, KStr& value, const KStr& fallback);
// Sets the value and saves; false when section or key is empty.
bool IniSetValue(const KStr& section, const KStr& key, const KStr& value);
