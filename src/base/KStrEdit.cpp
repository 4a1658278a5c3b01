// In-place edits of whole strings: case, trimming, replacing characters.

#include "base/CharCase.h"
#include "base/CharReader.h"
#include "base/KCharCursor.h"
#include "base/KCharSet.h"
#include "base/KStrFunctions.h"

namespace {

constexpr KChar kFolderSeparator('/');

// Rewrites every character through `map`; the width never changes, so the
// bytes are overwritten where they are.
void MapInPlace(KStr& text, KChar (*map)(KChar)) {
    uint8_t* bytes = text.WritableData();
    if (!bytes)
        return;
    quill::CharReader reader(bytes, text.Length());
    KChar ch;
    while (reader.Next(ch)) {
        const KChar mapped = map(ch);
        if (mapped == ch)
            continue;
        const int width = KCharSet::Width(ch.set);
        // Position is just past the character read, so stepping back by its width lands on its
        // first byte: a two-byte character ending at byte 10 is rewritten at bytes 8 and 9.
        quill::WriteCode(bytes + reader.Position() - width, mapped.code, width);
    }
}

} // namespace

void Upper(KStr& text) { MapInPlace(text, quill::UpperChar); }

void Lower(KStr& text) { MapInPlace(text, quill::LowerChar); }

void Trim(KStr& text, KChar ch, KTrimSide sides) {
    if (text.IsReadOnly())
        return;
    const bool left = sides == KTrimSide::Left || sides == KTrimSide::Both;
    const bool right = sides == KTrimSide::Right || sides == KTrimSide::Both;
    KCharCursor first(text);
    KCharCursor last(text);
    last.ToLast();
    if (first.IsOff())
        return;
    // Each search looks for a character different from ch, and finding none from either end means
    // every character is ch.
    if ((left && first.Find(ch, 1, 1, KMatch::Different) == 0) ||
        (right && last.Find(ch, -1, 1, KMatch::Different) == 0)) {
        text.Empty(); // nothing but ch
        return;
    }
    KCharCursor start(text);
    KCharCursor end(text);
    end.ToLast();
    // If neither cursor moved, nothing is trimmed, and the string is left as it is with no copy
    // through a slice.
    if (first.BytePosition() == start.BytePosition() && last.BytePosition() == end.BytePosition())
        return;
    // Assigns the range between the two cursors and leaves an editable string, as every assignment
    // does.
    text = first.SliceBetween(last);
}

int ReplaceChar(KStr& text, KChar from, KChar to) {
    KCharCursor cursor(text);
    int replaced = 0;
    while (cursor.Find(from) != 0) {
        if (cursor.Replace(to) == 0)
            break; // read-only, or a fixed buffer with no room left
        ++replaced;
        // Steps past the replaced character so the next search starts after it; without this, a
        // `to` equal to `from` would be found again forever.
        cursor.StepNext();
    }
    return replaced;
}

void EnsureBackslash(KStr& path) {
    KCharCursor cursor(path);
    if (cursor.IsOff() || cursor.IsReadOnly())
        return;
    // Appends only when the last character differs, so an existing trailing separator is not
    // doubled.
    if (cursor.ToLast() != kFolderSeparator)
        path.AppendChar(kFolderSeparator);
}
