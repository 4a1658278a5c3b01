/*
 * A cursor over a KStr's bytes that walks characters whose set is switched by in-band escape
 * sequences, and edits the string through it. It keeps a byte position, the width and code of the
 * current character, its set, and a 1-based index that counts only characters outside the Hidden
 * set; byte position -1 means before the first character and Length() means after the last.
 * Walking reads widths from KCharSet and codes from quill::ReadCode. Every edit except an in-place
 * PutCode goes through Rebuild, which joins left, middle and right slices into a new string and
 * reseats the cursor on the first character of the right part.
 */
#include "base/KCharCursor.h"

#include "base/CharReader.h"
#include "base/KCharSet.h"
#include "base/KStr.h"

#include <cstring>
#include <utility>

using quill::kEscapeByte;
using quill::kEscapeLength;

namespace {

// Hidden characters take no index of their own: one that follows character k keeps index k.
int Counted(uint8_t set) { return set == KCharSet::Hidden ? 0 : 1; }

// All characters of a string as a slice.
KSlice WholeSlice(const KStr& string) {
    const KCharCursor cursor(string);
    return cursor.SliceToEnd();
}

} // namespace

// ---- attaching and walking

KChar KCharCursor::Attach(KStr& string) {
    // The const overload resets the cursor to read-only; only a writable string then makes it
    // editable.
    Attach(static_cast<const KStr&>(string));
    if (!string.IsReadOnly()) {
        editable_ = &string;
        state_ &= uint16_t(~ReadOnly);
    }
    return Current();
}

KChar KCharCursor::Attach(const KStr& string) {
    string_ = &string;
    editable_ = nullptr;
    state_ = ReadOnly;
    startSet_ = KChar::kDefaultSet;
    endSet_ = KChar::kDefaultSet;
    return ToFirst();
}

KStr* KCharCursor::Editable() const {
    // Null when attached read-only, when never attached to a writable string, or when that string
    // has since become read-only.
    if (IsReadOnly() || !editable_ || editable_->IsReadOnly())
        return nullptr;
    return editable_;
}

void KCharCursor::SetBeforeFirst() {
    // Before the first character is marked by byte position -1, after the last by byte position
    // Length(); IsAfterLast tells the two apart through position >= 0.
    bytePosition_ = -1;
    index_ = 0;
    width_ = 0;
    code_ = 0;
    set_ = startSet_;
    state_ |= OffString;
}

void KCharCursor::SetAfterLast(int index) {
    bytePosition_ = string_ ? string_->Length() : 0;
    index_ = index;
    width_ = 0;
    code_ = 0;
    set_ = endSet_;
    state_ |= OffString;
}

bool KCharCursor::IsAfterLast() const { return IsOff() && bytePosition_ >= 0; }

KChar KCharCursor::Current() const {
    if (IsOff())
        return KChar();
    return KChar(code_, set_);
}

KChar KCharCursor::ToFirst() {
    SetBeforeFirst();
    return StepNext();
}

KChar KCharCursor::ToLast() {
    // After the last character the index is Count() + 1, so stepping back onto the last one gives
    // Count().
    SetAfterLast(string_ ? string_->Count() + 1 : 1);
    return StepBack();
}

KChar KCharCursor::StepNext(KHidden hidden) {
    // CrossedEscape reports only on the latest step.
    state_ &= uint16_t(~CrossedEscape);
    if (!string_ || IsAfterLast())
        return Current();
    const uint8_t* bytes = string_->Data();
    const int length = bytes ? string_->Length() : 0;
    int position = bytePosition_ < 0 ? 0 : bytePosition_ + width_;
    uint8_t set = bytePosition_ < 0 ? startSet_ : set_;
    for (;;) {
        // An escape byte starts a kEscapeLength-long switch whose second byte is the new set; when
        // several follow in a row, the last one is in force.
        while (position < length && bytes[position] == kEscapeByte) {
            if (position + kEscapeLength > length) {
                position = length; // a cut escape ends the text
                break;
            }
            set = bytes[position + 1];
            position += kEscapeLength;
            state_ |= CrossedEscape;
        }
        const int width = KCharSet::Width(set);
        // A final character shorter than its set's width is not read: the cursor goes after the
        // last character.
        if (position + width > length) {
            SetAfterLast(index_ + 1);
            return Current();
        }
        bytePosition_ = position;
        width_ = width;
        set_ = set;
        code_ = quill::ReadCode(bytes + position, width);
        index_ += Counted(set);
        state_ &= uint16_t(~OffString);
        // With KHidden::Skip the loop goes on past hidden characters, their index unchanged, until
        // it reaches a visible one or the end.
        if (hidden == KHidden::Visit || set != KCharSet::Hidden)
            return Current();
        position += width;
    }
}

KChar KCharCursor::StepBack(KHidden hidden) {
    state_ &= uint16_t(~CrossedEscape);
    if (!string_ || bytePosition_ < 0)
        return Current();
    const uint8_t* bytes = string_->Data();
    int position = bytePosition_;
    uint8_t set = set_;
    // Leaving the place after the last character counts as leaving one.
    int leaving = IsOff() ? 1 : Counted(set_);
    for (;;) {
        while (position >= kEscapeLength && bytes[position - kEscapeLength] == kEscapeByte) {
            set = bytes[position - 1]; // the set before the escape
            position -= kEscapeLength;
            state_ |= CrossedEscape;
        }
        const int width = KCharSet::Width(set);
        if (position - width < 0) {
            SetBeforeFirst();
            return Current();
        }
        position -= width;
        bytePosition_ = position;
        width_ = width;
        set_ = set;
        code_ = quill::ReadCode(bytes + position, width);
        index_ -= leaving;
        state_ &= uint16_t(~OffString);
        if (hidden == KHidden::Visit || set != KCharSet::Hidden)
            return Current();
        // Once on a hidden character, going further back leaves nothing counted: backing from
        // visible index 5 over a hidden one gives both the hidden one and the visible one before
        // it index 4.
        leaving = 0;
    }
}

int KCharCursor::Move(int n) {
    int steps = 0;
    while (n != 0 && !IsOff()) {
        // A copy taken before each step lets Move undo a step that went off the string, so a
        // cursor that started on a character ends on one.
        const KCharCursor before = *this;
        n > 0 ? StepNext(KHidden::Skip) : StepBack(KHidden::Skip);
        if (IsOff()) {
            *this = before; // stop on the character at the end
            break;
        }
        ++steps;
        // n moves toward zero; the result counts the steps made, which is less than |n| when an
        // end was reached.
        n += n > 0 ? -1 : 1;
    }
    return steps;
}

// Positive indices count from the first visible character, negative ones from the last (-1 is the
// last); 0 or a missing string puts the cursor before the first.
int KCharCursor::GoTo(int index) {
    if (!string_ || index == 0) {
        SetBeforeFirst();
        return 0;
    }
    if (index > 0) {
        ToFirst();
        if (!IsOff() && set_ == KCharSet::Hidden)
            StepNext(KHidden::Skip);
        // GoTo(3) on "abcd" moves 2 past 'a' to 'c' and returns 3; GoTo(9) falls short, leaves the
        // cursor after the last character and returns 0.
        if (IsOff() || Move(index - 1) < index - 1) {
            SetAfterLast(string_->Count() + 1);
            return 0;
        }
    } else {
        ToLast();
        if (!IsOff() && set_ == KCharSet::Hidden)
            StepBack(KHidden::Skip);
        // GoTo(-2) on "abcd" moves one back from 'd' to 'c' and returns that character's index
        // counted from the start, 3.
        if (IsOff() || Move(index + 1) < -(index + 1)) {
            SetBeforeFirst();
            return 0;
        }
    }
    return index_;
}

int KCharCursor::Find(KChar ch, int direction, int occurrence, KMatch match) {
    if (!string_ || occurrence < 1 || (direction != 1 && direction != -1))
        return 0;
    const KCharCursor start = *this;
    if (IsOff()) {
        // From before the first character only forwards makes sense, and
        // from after the last only backwards.
        if ((direction > 0) != (bytePosition_ < 0)) {
            return 0;
        }
        direction > 0 ? StepNext() : StepBack();
    }
    while (!IsOff()) {
        // Characters match only when both code and set are equal.
        const bool equal = Current() == ch;
        if (equal == (match == KMatch::Equal) && --occurrence == 0)
            return index_;
        direction > 0 ? StepNext() : StepBack();
    }
    *this = start;
    return 0;
}

// ---- editing

bool KCharCursor::PutCode(uint32_t code) {
    KStr* string = Editable();
    if (!string || IsOff())
        return false;
    uint8_t bytes[4];
    // The code is written in the current character's width, so the string keeps its length.
    quill::WriteCode(bytes, code, width_);
    // A code whose bytes contain the escape byte would read back as a set switch, so it is
    // refused.
    if (std::memchr(bytes, kEscapeByte, size_t(width_)))
        return false;
    std::memcpy(string->WritableData() + bytePosition_, bytes, size_t(width_));
    // Read back from the bytes, so code_ holds what the string now stores.
    code_ = quill::ReadCode(bytes, width_);
    return true;
}

int KCharCursor::Replace(KChar ch) {
    if (!Editable() || IsOff())
        return 0;
    // Same set: the code is overwritten in place, and the width is returned.
    if (ch.set == set_)
        return PutCode(ch.code) ? width_ : 0;
    KStr single;
    if (single.AppendChar(ch) == 0)
        return 0;
    // Otherwise the current character is dropped by a rebuild: left ends before it, right starts
    // at the next character, and the one-character string goes between them.
    KCharCursor after = *this;
    after.StepNext();
    if (!Rebuild(WholeSlice(single), after))
        return 0;
    // Rebuild leaves the cursor on the first character of the right part, or after the last; one
    // step back lands on the new character.
    StepBack();
    // A fixed buffer too full for the new character has lost it.
    return !IsOff() && Current() == ch ? width_ : 0;
}

int KCharCursor::InsertChar(KChar ch) {
    KStr* string = Editable();
    if (!string)
        return 0;
    KStr single;
    if (single.AppendChar(ch) == 0)
        return 0;
    const int before = string->Length();
    if (InsertSlice(WholeSlice(single)) == 0)
        return 0;
    // The result is the growth in bytes, escapes included, not in characters.
    return string->Length() - before;
}

int KCharCursor::InsertSlice(const KSlice& slice) {
    KStr* string = Editable();
    if (!string || slice.IsEmpty())
        return 0;
    if (slice.string == string) {
        // A piece of this very string moves when the string changes.
        const KStr copy(slice);
        return InsertSlice(WholeSlice(copy));
    }
    const int before = string->Count();
    KCharCursor right = *this;
    // The new text goes before the current character; from after the last character the right part
    // is off, so the text is appended.
    if (bytePosition_ < 0)
        right.StepNext(); // off before the first character: insert at the start
    if (!Rebuild(slice, right))
        return 0;
    // The result is the number of indexed characters added.
    return string->Count() - before;
}

int KCharCursor::Delete(int n) {
    if (!Editable() || IsOff() || n == 0)
        return 0;
    KCharCursor right = *this;
    int deleted = 0;
    // n < 0 deletes to the end. Hidden characters count for nothing: Delete(2) at 'a' of
    // "a<hidden>bc" removes 'a', the hidden one and 'b', and stops at 'c'.
    while (!right.IsOff() && (n < 0 || deleted < n)) {
        deleted += Counted(right.set_);
        right.StepNext();
    }
    if (!Rebuild(KSlice{}, right))
        return 0;
    return deleted;
}

// Left is everything before this cursor's character; when this cursor is
// off after the last character, everything. Right starts at rightFirst.
bool KCharCursor::Rebuild(const KSlice& middle, const KCharCursor& rightFirst) {
    KStr* string = Editable();
    if (!string)
        return false;
    // lastLeft is the character before this one; when this cursor is before the first character,
    // left is empty.
    KCharCursor lastLeft = *this;
    if (IsAfterLast())
        lastLeft.ToLast();
    else if (bytePosition_ >= 0)
        lastLeft.StepBack();
    else
        lastLeft.SetBeforeFirst();
    KCharCursor last = rightFirst;
    last.ToLast();

    KStr rebuilt;
    rebuilt.Reserve(string->Length() + middle.length + 4 * kEscapeLength);
    // Left runs from the first character through lastLeft.
    if (!lastLeft.IsOff()) {
        KCharCursor first(*string);
        rebuilt.Append(first.SliceBetween(lastLeft));
    }
    rebuilt.Append(middle);

    const bool hasRight = !rightFirst.IsOff();
    int rightPosition = 0;
    if (hasRight) {
        const uint8_t* bytes = rebuilt.Data();
        int length = rebuilt.Length();
        uint8_t previous = KChar::kDefaultSet;
        // rightPosition predicts where right's first character will sit: after the bytes so far,
        // less a trailing escape, plus one escape when the set named by that escape, or the
        // default set, differs from right's set.
        if (length >= kEscapeLength && bytes[length - kEscapeLength] == kEscapeByte) {
            previous = bytes[length - 1];
            length -= kEscapeLength;
        }
        rightPosition = length + (previous != rightFirst.set_ ? kEscapeLength : 0);
        rebuilt.Append(rightFirst.SliceBetween(last));
    }
    // lastLeft.index_ counts the indexed characters up to and including lastLeft.
    const int leftAndMiddle = (lastLeft.IsOff() ? 0 : lastLeft.index_) + middle.count;
    *string = std::move(rebuilt);

    // Rest on the first character of right, or after the last one.
    const uint16_t kept = state_ & ReadOnly;
    *this = KCharCursor();
    // Only the read-only flag survives the reset; the cursor is then reseated on the new string.
    string_ = string;
    editable_ = string;
    state_ = kept;
    // A right part that did not fit, as when a fixed buffer drops bytes, leaves the cursor after
    // the last character.
    if (!hasRight || rightPosition + rightFirst.width_ > string->Length()) {
        SetAfterLast(leftAndMiddle + 1);
        return true;
    }
    bytePosition_ = rightPosition;
    width_ = rightFirst.width_;
    set_ = rightFirst.set_;
    code_ = rightFirst.code_;
    // The index is the count of left and middle, plus one when right's first character is visible.
    index_ = leftAndMiddle + Counted(set_);
    state_ &= uint16_t(~OffString);
    return true;
}

// ---- slices

KSlice KCharCursor::SliceBetween(const KCharCursor& other) const {
    // With either cursor off, or the two on different strings, the slice is empty.
    if (!string_ || string_ != other.string_ || IsOff() || other.IsOff())
        return KSlice{string_, nullptr, 0, 0, 0};
    // The two cursors may come in either order.
    const KCharCursor& first = bytePosition_ <= other.bytePosition_ ? *this : other;
    const KCharCursor& last = bytePosition_ <= other.bytePosition_ ? other : *this;
    KSlice slice;
    slice.string = string_;
    slice.offset = first.bytePosition_;
    slice.length = last.bytePosition_ + last.width_ - first.bytePosition_;
    // From visible index 2 to visible index 4 the count is 3; a hidden first character adds
    // nothing.
    slice.count = last.index_ - first.index_ + Counted(first.set_);
    slice.openingSet = first.set_;
    slice.closingSet = last.set_;
    return slice;
}

KSlice KCharCursor::SliceCount(int n) const {
    if (!string_ || IsOff() || n == 0)
        return KSlice{string_, nullptr, 0, 0, 0};
    KCharCursor other = *this;
    // The current character counts as one, so n characters need |n| - 1 moves; near an end the
    // slice is shorter.
    other.Move(n > 0 ? n - 1 : n + 1);
    if (other.IsOff())
        n > 0 ? other.ToLast() : other.ToFirst();
    return SliceBetween(other);
}

KSlice KCharCursor::SliceToEnd() const {
    // Runs from the current character through the last; empty when the cursor is off.
    if (!string_ || IsOff())
        return KSlice{string_, nullptr, 0, 0, 0};
    KCharCursor last = *this;
    last.ToLast();
    return SliceBetween(last);
}
