#pragma once

#include "base/KCharCursor.h"

// Walks a text line by line. Lines are separated by one character (LF in
// the default set unless another is given); a text of n separators has n + 1
// lines, the last one empty when the text ends in a separator. The cursor
// rests on the first character of the current line (on the separator for an
// empty line, off the string for an empty last line).
class KLineCursor : public KCharCursor {
public:
    static constexpr KChar kLineFeed{0x0A};

    KLineCursor() = default;
    explicit KLineCursor(KStr& text, KChar separator = kLineFeed) { Start(text, separator); }
    explicit KLineCursor(const KStr& text, KChar separator = kLineFeed) { Start(text, separator); }

    // Goes to line 1 of `text`; a const text gives a read-only cursor.
    void Start(KStr& text, KChar separator = kLineFeed);
    void Start(const KStr& text, KChar separator = kLineFeed);
    // Moves past the next separator to the start of the next line. Without
    // one, stays and marks the end of the lines (AtEnd), returning false.
    bool NextLine();
    // The current line without its separator.
    [[nodiscard]] KSlice CurrentLine() const;
    [[nodiscard]] bool AtEnd() const { return (State() & EndOfLines) != 0; }
    // Line n (1-based) from the start; false, at the last line, when the
    // text has fewer.
    bool GoToLine(int n);
    [[nodiscard]] int LineCount() const;
    [[nodiscard]] int LineNumber() const { return line_; }
    [[nodiscard]] KChar Separator() const { return separator_; }

private:
    KChar separator_ = kLineFeed;
    int line_ = 1;
};
