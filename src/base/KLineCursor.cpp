/*
 * Line navigation on a KCharCursor: NextLine searches for the separator and steps past it while
 * counting lines, CurrentLine searches on a copy so the cursor stays put, and GoToLine rewinds and
 * repeats NextLine.
 */
#include "base/KLineCursor.h"

#include "base/KStr.h"
#include "base/KStrFunctions.h"

void KLineCursor::Start(KStr& text, KChar separator) {
    Attach(text);
    separator_ = separator;
    line_ = 1;
}

void KLineCursor::Start(const KStr& text, KChar separator) {
    Attach(text);
    separator_ = separator;
    line_ = 1;
}

bool KLineCursor::NextLine() {
    if (AtEnd() || IsOff() || Find(separator_) == 0) {
        SetState(EndOfLines);
        return false;
    }
    StepNext();
    ++line_;
    return true;
}

KSlice KLineCursor::CurrentLine() const {
    const KSlice empty{String(), nullptr, 0, 0, 0};
    if (IsOff() || Current() == separator_)
        return empty;
    KCharCursor end = *this;
    if (end.Find(separator_) == 0)
        return SliceToEnd();
    // Steps back off the found separator so the slice ends on the line's last character.
    end.StepBack();
    return SliceBetween(end);
}

bool KLineCursor::GoToLine(int n) {
    if (!String())
        return false;
    ToFirst();
    // Without clearing the end flag, NextLine would stop at once after an earlier walk reached the
    // last line.
    ClearState(EndOfLines);
    line_ = 1;
    while (line_ < n)
        if (!NextLine())
            return false;
    return n >= 1;
}

int KLineCursor::LineCount() const {
    if (!String())
        return 0;
    return CountChar(*String(), separator_) + 1;
}
