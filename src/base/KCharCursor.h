#pragma once

#include "base/KChar.h"
#include "base/KSlice.h"

#include <cstdint>

class KStr;

// Whether a step passes over characters of the hidden set (style commands).
enum class KHidden : uint8_t { Visit, Skip };
// Whether Find looks for characters equal to the one given or different from it.
enum class KMatch : uint8_t { Equal, Different };

// Walks the characters of a string in both directions in constant time per
// step (every escape sequence carries the set on both of its sides), and
// edits the string at the character it rests on.
//
// Positions: Index() is the 1-based index of the current character among
// the counted ones (a hidden character has the index of the counted character
// before it). Before the first character the cursor is off the string with
// index 0; after the last it is off with index Count() + 1.
//
// A cursor made on a const string is read-only and refuses every edit. An
// edit through one cursor leaves other cursors on the same string stale.
class KCharCursor {
public:
    static constexpr uint16_t ReadOnly = 0x0001;
    static constexpr uint16_t OffString = 0x0002;
    static constexpr uint16_t EndOfLines = 0x0004;
    static constexpr uint16_t CrossedEscape = 0x0008;

    KCharCursor() = default;
    explicit KCharCursor(KStr& string) { Attach(string); }
    explicit KCharCursor(const KStr& string) { Attach(string); }

    // Walks `string`, resting on its first character; a const string gives a
    // read-only cursor.
    KChar Attach(KStr& string);
    KChar Attach(const KStr& string);

    KChar ToFirst();
    KChar ToLast();
    KChar StepNext(KHidden hidden = KHidden::Visit);
    KChar StepBack(KHidden hidden = KHidden::Visit);
    // n steps towards the end (n > 0) or the start (n < 0), passing over
    // hidden characters; stops at an end. Returns the steps made.
    int Move(int n);
    // Index > 0 from the start (beyond the count: off after the last), < 0
    // from the end (-1 is the last character), 0 off before the first.
    // Returns the index reached, 0 when off the string.
    int GoTo(int index);
    // (0, 0x20) when off the string.
    [[nodiscard]] KChar Current() const;

    // From the current character (included), the occurrence-th character
    // equal to `ch` (or different from it), walking forwards (+1) or
    // backwards (-1). Rests there and returns its index; on failure returns 0
    // and goes back to where it was.
    int Find(KChar ch, int direction = 1, int occurrence = 1, KMatch match = KMatch::Equal);

    // Overwrites the current character's code, keeping its set. False when
    // refused (read-only, off the string, or a code that would hold the
    // escape byte).
    bool PutCode(uint32_t code);
    // Puts `ch` in place of the current character and rests on it; returns
    // the bytes of the new character, 0 when refused.
    int Replace(KChar ch);
    // Inserts before the current character (at the end when off after the
    // last, at the start when off before the first) and stays on the
    // character it was on. InsertChar returns the bytes the string grew by,
    // InsertSlice the characters inserted.
    int InsertChar(KChar ch);
    int InsertSlice(const KSlice& slice);
    // Deletes n characters from the current one (n < 0: to the end) and
    // rests on the character after them. Returns the characters deleted.
    int Delete(int n);

    // n characters from the current one (n < 0: the -n characters ending at
    // it), cut at the ends of the string.
    [[nodiscard]] KSlice SliceCount(int n) const;
    [[nodiscard]] KSlice SliceToEnd() const;
    // The characters from the earlier of the two cursors to the later one,
    // both included; empty when they walk different strings.
    [[nodiscard]] KSlice SliceBetween(const KCharCursor& other) const;

    [[nodiscard]] const KStr* String() const { return string_; }
    [[nodiscard]] int Index() const { return index_; }
    [[nodiscard]] int BytePosition() const { return bytePosition_; }
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] uint16_t State() const { return state_; }
    [[nodiscard]] bool IsOff() const { return (state_ & OffString) != 0; }
    [[nodiscard]] bool IsReadOnly() const { return (state_ & ReadOnly) != 0; }

protected:
    void SetState(uint16_t bits) { state_ |= bits; }
    void ClearState(uint16_t bits) { state_ &= uint16_t(~bits); }

private:
    void SetBeforeFirst();
    void SetAfterLast(int index);
    bool IsAfterLast() const;
    // Replaces the whole string by left + middle + right, where left ends
    // before the current character and right starts at `rightFirst`, and
    // rests on the character that starts right.
    bool Rebuild(const KSlice& middle, const KCharCursor& rightFirst);
    KStr* Editable() const;

    const KStr* string_ = nullptr;
    KStr* editable_ = nullptr;
    int32_t width_ = 0;
    int32_t bytePosition_ = -1;
    int32_t index_ = 0;
    uint32_t code_ = 0;
    uint8_t set_ = KChar::kDefaultSet;
    uint16_t state_ = OffString;
    uint8_t startSet_ = KChar::kDefaultSet;
    uint8_t endSet_ = KChar::kDefaultSet;
};
