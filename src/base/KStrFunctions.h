#pragma once

#include "base/KChar.h"
#include "base/KSlice.h"
#include "base/KStr.h"
#include "base/KCharCursor.h"
#include "base/KTrimSide.h"

#include <cstdint>

// Character-level functions on strings. Positions are 1-based character
// indices and counts are in characters; a position or count outside the
// string gives 0 or an empty slice. Slices refer to the string they were cut
// from (see KSlice).

// The first n characters (all of them when n >= Count()).
KSlice Left(const KStr& text, int n);
// n characters from `start` (fewer at the end of the string).
KSlice Mid(const KStr& text, int start, int n);
// The characters from `start` to the end.
KSlice From(const KStr& text, int start);
// The last n characters (all of them when n >= Count()).
KSlice Right(const KStr& text, int n);

// The index of the occurrence-th character equal to ch (or, with
// KMatch::Different, different from it) from `start` on; a negative start
// counts from the end and searches backwards. 0 when there is none.
int FindChar(const KStr& text, KChar ch, int start = 1, int occurrence = 1,
             KMatch match = KMatch::Equal);
// How often ch occurs.
int CountChar(const KStr& text, KChar ch);

// Case mapping in place (see quill::UpperChar and LowerChar for which
// characters change).
void Upper(KStr& text);
void Lower(KStr& text);
// Removes every ch from the chosen ends; a text made only of ch becomes empty.
void Trim(KStr& text, KChar ch = KChar(' '), KTrimSide sides = KTrimSide::Both);
// Replaces every `from` by `to`; returns the replacements.
int ReplaceChar(KStr& text, KChar from, KChar to);
// Ends a non-empty folder path in the folder separator "/" (an empty path
// stays empty rather than become the root).
void EnsureBackslash(KStr& path);

// Leading spaces, an optional sign, then the digits of `base` (2..36; letters
// of either case above 9) up to the first other character. No digits gives
// 0; overflow wraps.
int32_t ParseInt(const KStr& text, int base = 10);

// A readable rendering of the stored form: escapes as "[pp:nn]" (previous
// and new set), printable one-byte characters and Japanese code-page
// characters as they are, anything else as "(HHHH)", its code in hex.
KStr DumpEscaped(const KStr& text);
