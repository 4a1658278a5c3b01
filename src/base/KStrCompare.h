#pragma once

#include "base/KStr.h"

#include <cstdint>

// Whether letters of different case count as different.
enum class KCase : uint8_t { Sensitive, Ignore };

// Character by character, set id first and code second (after lowering both
// with KCase::Ignore); the first difference decides, and of two strings that
// agree up to the end of one the longer is greater. -1, 0 or 1. Strings with
// the same characters compare equal however their bytes were made.
int Compare(const KStr& a, const KStr& b, KCase letterCase = KCase::Sensitive);
// Compare(a, b) == 0.
bool Equal(const KStr& a, const KStr& b);
// The string against zero-terminated default-set text.
int CompareText(const KStr& a, const char* text);
