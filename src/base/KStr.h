#pragma once

#include "base/KAppendMode.h"
#include "base/KChar.h"
#include "base/KSlice.h"
#include "base/KStrData.h"
#include "base/KStrSegment.h"

#include <compare>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct KFormatItem;

// The one text type of the program: a sequence of characters, each a code
// tagged with a character set id (KChar, KCharSet).
//
// Encoding. The characters are stored as bytes, `width(set)` bytes each, most
// significant first. The set in effect at the start is the default set 0x20,
// so ASCII and Latin-1 text is stored as itself. A three-byte escape sequence
// 0x1B, new set, previous set switches sets; carrying the previous set lets a
// cursor walk backwards in constant time. A string whose last character is not
// in the default set ends with an escape back to it, so every string begins
// and ends in the default set and two strings join by concatenation once the
// first one's closing escape is removed. The byte 0x1B never occurs inside a
// character.
//
// Positions and counts are in characters and 1-based; escape sequences and
// characters of the hidden set 0xFF are not counted.
//
// Storage forms (see KMem): an owned block that grows (`KStr s = "text"`
// copies the text into one); a read-only view of a zero-terminated literal
// (KStr::View), which refuses every change and costs no copy; a fixed caller's
// buffer, which keeps whole characters that fit and drops the rest. Copies
// always own their block, so copying a view gives an editable string.
class KStr : public KStrData {
public:
    // Sets and flags passed where "from the system's code page" is meant.
    static constexpr uint8_t kPreferredFromCodePage = 0;

    // An empty owned string; no block until the first append.
    KStr() = default;
    // An owned copy of zero-terminated text, one default-set character per
    // byte. Null gives an empty string.
    KStr(const char* text);
    // A read-only view of a zero-terminated literal that outlives it: length
    // = count = its bytes. For passing constant text without a copy.
    [[nodiscard]] static KStr View(const char* literal);
    // A fixed buffer: text is kept in `buffer`, never beyond it. The last two
    // bytes are kept for the narrow and wide terminators.
    explicit KStr(std::span<char> buffer);
    // The text an item produces.
    KStr(const KFormatItem& item);
    // A copy of the characters of a slice.
    explicit KStr(const KSlice& slice);
    // Copies own their block whatever the form of the source.
    KStr(const KStr& other);
    // Takes an owned block; a view stays a view; a fixed buffer is copied.
    KStr(KStr&& other) noexcept;
    ~KStr() override = default;

    // Assignment replaces the characters and leaves an editable string: a
    // fixed buffer keeps its buffer (and cuts what does not fit), anything
    // else owns its block afterwards, whatever the source was.
    KStr& operator=(const KStr& other);
    KStr& operator=(KStr&& other) noexcept;
    KStr& operator=(const char* text);
    KStr& operator=(const KSlice& slice);
    KStr& operator=(const KFormatItem& item);
    KStr& operator=(KChar ch);

    KStr& operator+=(const KStr& other);
    KStr& operator+=(const char* text);
    KStr& operator+=(std::string_view text);
    KStr& operator+=(const KSlice& slice);
    KStr& operator+=(const KFormatItem& item);
    KStr& operator+=(KChar ch);

    // Raw access. The stored bytes, escapes included; for ASCII text these
    // are the characters themselves.
    [[nodiscard]] std::string_view Bytes() const;
    // The bytes with a terminating zero written after them; "" without a block.
    [[nodiscard]] const char* CStr() const;
    // The block as zero-terminated UTF-16, for a target filled by ToWide.
    [[nodiscard]] const char16_t* WStr() const;
    [[nodiscard]] bool IsEmpty() const { return Length() == 0; }
    // This string as a segment (its bytes without the opening and closing
    // escapes).
    [[nodiscard]] KStrSegment Segment() const;

    // Appending and assigning; every form returns the characters added (0
    // when refused).
    int AppendSegment(const KStrSegment& segment, KAppendMode mode = KAppendMode::Append);
    int Append(const KStr& other, KAppendMode mode = KAppendMode::Append);
    int Append(const KSlice& slice, KAppendMode mode = KAppendMode::Append);
    // Bytes as default-set characters, one per byte.
    int AppendText(const char* text, KAppendMode mode = KAppendMode::Append);
    int AppendText(std::string_view text, KAppendMode mode = KAppendMode::Append);
    // `repeat` copies of one character. A code byte 0x1B in the default set
    // is stored as the control character ESC; sets below 0x20 are refused.
    int AppendChar(KChar ch, int repeat = 1, KAppendMode mode = KAppendMode::Append);
    // Code-page bytes of class 0 (every byte below 0x20 a control), 256
    // (single-byte; LF stays a plain byte), 512 (code page 932), 513 (949),
    // 514 (936) or 515 (950).
    int AppendCodePage(std::string_view bytes, int codePageClass,
                       KAppendMode mode = KAppendMode::Append);
    int AppendItem(const KFormatItem& item, KAppendMode mode = KAppendMode::Append);

    // Conversions at the system boundary. Imports empty the string first and
    // return its character count; the preferred set decides where characters
    // shared by several scripts go (kPreferredFromCodePage: PreferredSet()).
    int FromWide(const char16_t* text, uint8_t preferredSet = kPreferredFromCodePage);
    int FromWide(std::u16string_view text, uint8_t preferredSet = kPreferredFromCodePage);
    int FromUtf8(std::string_view text, uint8_t preferredSet = kPreferredFromCodePage);
    // A new string holding UTF-8 text.
    [[nodiscard]] static KStr Utf8(std::string_view text,
                                   uint8_t preferredSet = kPreferredFromCodePage);
    // Writes the text as UTF-16 into target's block (byte length twice the
    // units, count = units) and returns the units. Private sets are dropped.
    int ToWide(KStr& target) const;
    [[nodiscard]] std::u16string ToWide() const;
    // The same as UTF-8: target's block holds the bytes, length = count = bytes.
    int ToUtf8(KStr& target) const;
    [[nodiscard]] std::string ToUtf8() const;
    // Code-page bytes for narrow interfaces: escapes removed, controls turned
    // back into bytes, every other byte as it is. Returns the bytes written.
    int ToPlain(KStr& target, int codePageClass) const;

    friend bool operator==(const KStr& a, const KStr& b);
    friend std::strong_ordering operator<=>(const KStr& a, const KStr& b);
    friend bool operator==(const KStr& a, const char* text);

private:
    friend class KCharCursor;

    // Removes a trailing escape sequence and returns the set in effect before
    // it (the default set when there was none).
    uint8_t StripClosingEscape();
    void WriteEscape(uint8_t newSet, uint8_t previousSet);
    int JoinSegment(const KStrSegment& segment);
    int JoinCut(const KStrSegment& segment, uint8_t previousSet, int room);
    int AppendCodePageBytes(const uint8_t* bytes, int length, int codePageClass);
    int AppendControlRun(const uint8_t* bytes, int length);
    int AppendRun(const uint8_t* bytes, int length, uint8_t set);
    // Makes this writable for a new value: a view turns into an owned string.
    void PrepareAssign();
    // Copies the stored bytes and count of `source`, within the form's limits.
    void CopyFrom(const KStr& source);
    // Replaces the content with `length` raw bytes counted as `count`
    // characters (for the export targets, whose blocks hold foreign text).
    int StoreRaw(const uint8_t* bytes, int length, int count);
};
