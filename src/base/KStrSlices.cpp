// Slices of a string by character position, and searching for characters.

#include "base/CharReader.h"
#include "base/KCharCursor.h"
#include "base/KStrFunctions.h"

namespace {

// The empty slice still refers to text, like every other slice cut from it.
KSlice EmptySlice(const KStr& text) { return KSlice{&text, nullptr, 0, 0, 0}; }

KSlice Whole(const KStr& text) {
    const KCharCursor cursor(text);
    return cursor.SliceToEnd();
}

} // namespace

KSlice Left(const KStr& text, int n) {
    if (n <= 0)
        return EmptySlice(text);
    // A request for at least the whole string skips the cursor walk, so GoTo below only sees
    // positions inside the text.
    if (n >= text.Count())
        return Whole(text);
    const KCharCursor first(text);
    KCharCursor last(text);
    last.GoTo(n);
    return first.SliceBetween(last);
}

KSlice Mid(const KStr& text, int start, int n) {
    if (start < 1 || n <= 0)
        return EmptySlice(text);
    KCharCursor cursor(text);
    // GoTo returns 0 for a start past the last character, which gives an empty slice.
    if (cursor.GoTo(start) == 0)
        return EmptySlice(text);
    return cursor.SliceCount(n);
}

KSlice From(const KStr& text, int start) {
    // A start of 1, 0 or below is treated as the beginning.
    if (start <= 1)
        return Whole(text);
    KCharCursor cursor(text);
    if (cursor.GoTo(start) == 0)
        return EmptySlice(text);
    return cursor.SliceToEnd();
}

KSlice Right(const KStr& text, int n) {
    if (n <= 0)
        return EmptySlice(text);
    if (n >= text.Count())
        return Whole(text);
    KCharCursor cursor(text);
    // A negative position counts from the end, so the cursor lands on the n-th character from the
    // end and SliceToEnd covers the last n.
    cursor.GoTo(-n);
    return cursor.SliceToEnd();
}

int FindChar(const KStr& text, KChar ch, int start, int occurrence, KMatch match) {
    KCharCursor cursor(text);
    // A start of 0 is taken as 1. The sign of start alone picks the search direction.
    if (cursor.GoTo(start == 0 ? 1 : start) == 0)
        return 0;
    return cursor.Find(ch, start < 0 ? -1 : 1, occurrence, match);
}

int CountChar(const KStr& text, KChar ch) {
    quill::CharReader reader(text.Data(), text.Length());
    int count = 0;
    KChar current;
    while (reader.Next(current))
        if (current == ch)
            ++count;
    return count;
}
