/*
 * Implements a string whose bytes switch character set through escape sequences of three bytes:
 * the escape byte, the new set and the set it replaces. A string left in a non-default set ends in
 * an escape back to default, which the next join strips and replaces. Every append builds a
 * segment (bytes, length, count, opening and closing set) and joins it, adding escapes where sets
 * differ and cutting to whole characters when Room grants too little. Storage is owned, a
 * read-only view of a literal, or a fixed caller buffer; appends to a view do nothing.
 */
#include "base/KStr.h"

#include "base/CharReader.h"
#include "base/KCharSet.h"
#include "base/KFormatItem.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <vector>

using quill::kEscapeByte;
using quill::kEscapeLength;

namespace {

const uint8_t* AsBytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

// Sizes over INT_MAX are capped rather than wrapping to negative lengths.
int ClampedLength(size_t length) { return length > size_t(INT_MAX) ? INT_MAX : int(length); }

// True when p points into [first, first + size); such bytes move when the
// block of `first` grows.
bool PointsInto(const uint8_t* p, const uint8_t* first, int size) {
    if (!p || !first)
        return false;
    // std::less and std::less_equal give a total order even for pointers into different blocks,
    // where the built-in comparisons are unspecified.
    const std::less_equal<const uint8_t*> notAfter;
    return notAfter(first, p) && std::less<const uint8_t*>()(p, first + size);
}

} // namespace

// ---- construction and assignment

KStr::KStr(const char* text) { AppendText(text); }

KStr KStr::View(const char* literal) {
    KStr view;
    if (literal) {
        // The view points at the literal itself with nothing copied, and each byte counts as one
        // character.
        view.BecomeView(AsBytes(literal), ClampedLength(std::strlen(literal)));
        view.SetCountUnchecked(view.Length());
    }
    return view;
}

KStr::KStr(std::span<char> buffer) {
    // Too small to hold even the terminators: no block at all.
    if (buffer.size() < size_t(kSpareBytes)) {
        BecomeFixed(nullptr, 0);
        return;
    }
    // Capacity leaves kSpareBytes past the last character free for the zeros CStr and WStr write.
    // Zeroing the first byte makes the buffer an empty C string at once.
    const size_t capacity = std::min(buffer.size() - kSpareBytes, size_t(INT_MAX));
    BecomeFixed(reinterpret_cast<uint8_t*>(buffer.data()), int(capacity));
    buffer[0] = 0;
}

KStr::KStr(const KFormatItem& item) { AppendItem(item, KAppendMode::Assign); }

KStr::KStr(const KSlice& slice) { Append(slice, KAppendMode::Assign); }

KStr::KStr(const KStr& other) : KStrData() { CopyFrom(other); }

KStr::KStr(KStr&& other) noexcept {
    // An owned block moves over and the source keeps no count. A view is shared, since both point
    // at the same literal. A fixed buffer belongs to its owner, so its bytes are copied.
    if (other.IsOwned()) {
        TakeBlock(other);
        SetCountUnchecked(other.Count());
        other.SetCountUnchecked(0);
    } else if (other.IsReadOnly()) {
        BecomeView(other.Data(), other.Length());
        SetCountUnchecked(other.Count());
    } else {
        CopyFrom(other);
    }
}

KStr& KStr::operator=(const KStr& other) {
    if (this != &other) {
        PrepareAssign();
        CopyFrom(other);
    }
    return *this;
}

KStr& KStr::operator=(KStr&& other) noexcept {
    if (this == &other)
        return *this;
    // A fixed-buffer target writes into its own buffer and never takes over the source's block.
    if (!IsOwned() && !IsReadOnly()) {
        CopyFrom(other); // a fixed buffer keeps its buffer
    } else if (other.IsOwned()) {
        TakeBlock(other);
        SetCountUnchecked(other.Count());
        other.SetCountUnchecked(0);
    } else {
        // A variable that is assigned to stays editable, even when the value
        // came from a view.
        PrepareAssign();
        CopyFrom(other);
    }
    return *this;
}

KStr& KStr::operator=(const char* text) {
    PrepareAssign();
    AppendText(text, KAppendMode::Assign);
    return *this;
}

KStr& KStr::operator=(const KSlice& slice) {
    // A slice of this string reads bytes that PrepareAssign or the emptying in Assign would clear
    // first, so they are copied out before anything changes.
    if (slice.string == this) {
        KStr piece(slice);
        return *this = std::move(piece);
    }
    PrepareAssign();
    Append(slice, KAppendMode::Assign);
    return *this;
}

KStr& KStr::operator=(const KFormatItem& item) {
    // The item may read this very string, so it is produced before this
    // string changes.
    KStr piece(item);
    return *this = std::move(piece);
}

KStr& KStr::operator=(KChar ch) {
    PrepareAssign();
    AppendChar(ch, 1, KAppendMode::Assign);
    return *this;
}

KStr& KStr::operator+=(const KStr& other) {
    Append(other);
    return *this;
}

KStr& KStr::operator+=(const char* text) {
    AppendText(text);
    return *this;
}

KStr& KStr::operator+=(std::string_view text) {
    AppendText(text);
    return *this;
}

KStr& KStr::operator+=(const KSlice& slice) {
    Append(slice);
    return *this;
}

KStr& KStr::operator+=(const KFormatItem& item) {
    AppendItem(item);
    return *this;
}

KStr& KStr::operator+=(KChar ch) {
    AppendChar(ch);
    return *this;
}

// Only a view changes: it gets owned storage holding nothing, while owned and fixed strings keep
// theirs.
void KStr::PrepareAssign() {
    if (IsReadOnly()) {
        BecomeOwned();
        SetCountUnchecked(0);
    }
}

void KStr::CopyFrom(const KStr& source) { Append(source, KAppendMode::Assign); }

// ---- raw access

std::string_view KStr::Bytes() const {
    if (!Data())
        return {};
    return {reinterpret_cast<const char*>(Data()), size_t(Length())};
}

const char* KStr::CStr() const {
    if (!Data())
        return "";
    // A view ends in the zero of its literal; the other forms keep two
    // spare bytes beyond the capacity for exactly this write, which leaves
    // the characters unchanged.
    if (!IsReadOnly())
        const_cast<uint8_t*>(Data())[Length()] = 0;
    return reinterpret_cast<const char*>(Data());
}

const char16_t* KStr::WStr() const {
    const uint8_t* data = Data();
    // A view cannot take the two zero bytes, and data not aligned for char16_t cannot be read as
    // char16_t, so both give u"".
    if (!data || IsReadOnly() || reinterpret_cast<uintptr_t>(data) % alignof(char16_t) != 0)
        return u"";
    uint8_t* end = const_cast<uint8_t*>(data) + Length();
    end[0] = 0;
    end[1] = 0;
    return reinterpret_cast<const char16_t*>(data);
}

KStrSegment KStr::Segment() const {
    KStrSegment segment;
    const uint8_t* bytes = Data();
    int length = bytes ? Length() : 0;
    // A leading escape is dropped, and its second byte, the set switched to, becomes the segment's
    // opening set.
    if (length >= kEscapeLength && bytes[0] == kEscapeByte) {
        segment.firstSet = bytes[1];
        bytes += kEscapeLength;
        length -= kEscapeLength;
    }
    // A closing escape is dropped as well; its last byte, the set in effect before the switch back
    // to default, becomes the closing set.
    if (length >= kEscapeLength && bytes[length - kEscapeLength] == kEscapeByte) {
        segment.closingSet = bytes[length - 1];
        length -= kEscapeLength;
    }
    segment.bytes = bytes;
    segment.length = length;
    segment.count = Count();
    return segment;
}

// ---- joining

uint8_t KStr::StripClosingEscape() {
    const int length = Length();
    const uint8_t* bytes = Data();
    // The escape's bytes stay in the block after the length shrinks, so bytes[length - 1] is still
    // readable. Resetting the length restores the escape.
    if (length >= kEscapeLength && bytes[length - kEscapeLength] == kEscapeByte) {
        SetLengthUnchecked(length - kEscapeLength);
        return bytes[length - 1];
    }
    return KCharSet::Default;
}

void KStr::WriteEscape(uint8_t newSet, uint8_t previousSet) {
    uint8_t* end = MutableBytes() + Length();
    // The caller has already secured these bytes through Room.
    end[0] = kEscapeByte;
    end[1] = newSet;
    end[2] = previousSet;
    SetLengthUnchecked(Length() + kEscapeLength);
}

int KStr::AppendSegment(const KStrSegment& segment, KAppendMode mode) {
    if (IsReadOnly())
        return 0;
    if (PointsInto(segment.bytes, Data(), Capacity() + kSpareBytes)) {
        // The bytes are our own and move (or are emptied) when we change.
        const int length = std::max(0, segment.length);
        std::vector<uint8_t> copy(segment.bytes, segment.bytes + length);
        KStrSegment detached = segment;
        detached.bytes = copy.data();
        return AppendSegment(detached, mode);
    }
    if (mode == KAppendMode::Assign)
        Empty();
    return JoinSegment(segment);
}

int KStr::JoinSegment(const KStrSegment& segment) {
    // A closing set of 0 marks code-page bytes, which go to AppendCodePageBytes with the opening
    // set instead.
    if (segment.closingSet == 0)
        return AppendCodePageBytes(segment.bytes, segment.length, segment.firstSet);
    if (!segment.bytes || segment.length <= 0)
        return 0;
    const uint8_t opening = uint8_t(segment.firstSet);
    const uint8_t closing = segment.closingSet;
    const int before = Length();
    const uint8_t previous = StripClosingEscape();
    // Example: a string ending in set A takes a segment that opens in set B and closes in default.
    // previous is A, so lead is one escape, trail is none, and need is kEscapeLength plus the
    // segment's length.
    const int64_t lead = previous != opening ? kEscapeLength : 0;
    const int64_t trail = closing != KCharSet::Default ? kEscapeLength : 0;
    const int64_t need = lead + segment.length + trail;
    const int room = Room(need > INT_MAX ? INT_MAX : int(need));
    // When Room grants less, JoinCut keeps as many whole characters as fit. If none fit, resetting
    // the length revives the stripped escape and leaves the string as it was.
    if (room < need) {
        const int added = JoinCut(segment, previous, room);
        if (added == 0)
            SetLengthUnchecked(before); // puts the closing escape back
        return added;
    }
    if (lead)
        WriteEscape(opening, previous);
    std::memcpy(MutableBytes() + Length(), segment.bytes, size_t(segment.length));
    SetLengthUnchecked(Length() + segment.length);
    AddCount(segment.count);
    if (trail)
        WriteEscape(KCharSet::Default, closing);
    return segment.count;
}

// Appends the longest run of whole characters from the start of the segment
// that fits in `room` bytes together with the escapes it needs, so that the
// string stays well formed and still ends in the default set.
int KStr::JoinCut(const KStrSegment& segment, uint8_t previousSet, int room) {
    const uint8_t opening = uint8_t(segment.firstSet);
    const int lead = previousSet != opening ? kEscapeLength : 0;
    quill::CharReader reader(segment.bytes, segment.length, opening);
    int keptBytes = 0;
    int keptCount = 0;
    uint8_t keptSet = opening;
    int count = 0;
    KChar ch;
    // Each step tests the prefix ending after this character, plus the leading escape and the
    // escape back to default that this character's set would need. The last prefix that fits is
    // kept.
    while (reader.Next(ch)) {
        // Hidden characters take bytes but are not counted.
        if (ch.set != KCharSet::Hidden)
            ++count;
        const int trail = ch.set != KCharSet::Default ? kEscapeLength : 0;
        if (lead + reader.Position() + trail > room)
            break;
        keptBytes = reader.Position();
        keptCount = count;
        keptSet = ch.set;
    }
    if (keptBytes == 0)
        return 0;
    if (lead)
        WriteEscape(opening, previousSet);
    std::memcpy(MutableBytes() + Length(), segment.bytes, size_t(keptBytes));
    SetLengthUnchecked(Length() + keptBytes);
    AddCount(keptCount);
    if (keptSet != KCharSet::Default)
        WriteEscape(KCharSet::Default, keptSet);
    return keptCount;
}

int KStr::Append(const KStr& other, KAppendMode mode) {
    // Appending a string to itself works on a copy, since the segment would point into a block the
    // append may move.
    if (&other == this) {
        const KStr copy(other);
        return Append(copy, mode);
    }
    if (mode == KAppendMode::Assign && !IsReadOnly() && other.IsEmpty()) {
        Empty();
        return 0;
    }
    return AppendSegment(other.Segment(), mode);
}

int KStr::Append(const KSlice& slice, KAppendMode mode) {
    if (IsReadOnly())
        return 0;
    if (slice.IsEmpty()) {
        if (mode == KAppendMode::Assign)
            Empty();
        return 0;
    }
    return AppendSegment(slice.Segment(), mode);
}

int KStr::AppendText(const char* text, KAppendMode mode) {
    return AppendText(text ? std::string_view(text) : std::string_view(), mode);
}

int KStr::AppendText(std::string_view text, KAppendMode mode) {
    if (IsReadOnly())
        return 0;
    if (text.empty() || text.size() > size_t(INT_MAX)) {
        if (mode == KAppendMode::Assign)
            Empty();
        return 0;
    }
    KStrSegment segment;
    segment.bytes = AsBytes(text.data());
    segment.length = int(text.size());
    segment.count = segment.length;
    return AppendSegment(segment, mode);
}

int KStr::AppendChar(KChar ch, int repeat, KAppendMode mode) {
    if (IsReadOnly())
        return 0;
    // The common case, one more byte of default-set text behind default-set
    // text, needs neither escapes nor growth.
    const int length = Length();
    // Example: appending 'x' to "ab" with capacity to spare writes one byte, adds one to the count
    // and returns 1. Any other case takes the general path below.
    if (ch.set == KCharSet::Default && repeat == 1 && mode == KAppendMode::Append &&
        ch.code < 0x100 && ch.code != kEscapeByte && length < Capacity() &&
        !(length >= kEscapeLength && Data()[length - kEscapeLength] == kEscapeByte)) {
        MutableBytes()[length] = uint8_t(ch.code);
        SetLengthUnchecked(length + 1);
        AddCount(1);
        return 1;
    }
    if (mode == KAppendMode::Assign)
        Empty();
    if (repeat <= 0)
        return 0;
    if (ch.set == KCharSet::RawByte) {
        // A raw byte lands in whatever set is in effect; it is the caller's
        // way to write encoded bytes directly.
        const int room = Room(repeat);
        // Room may grant fewer than repeat bytes; only those are written, each counted as one
        // character.
        std::memset(MutableBytes() + Length(), int(ch.code & 0xFF), size_t(room));
        SetLengthUnchecked(Length() + room);
        AddCount(room);
        return room;
    }
    if (ch.set == KCharSet::Default && ch.code == kEscapeByte)
        ch = KChar(KControl::Escape, KCharSet::Control);
    if (ch.set < KCharSet::Default)
        return 0;
    const int width = KCharSet::Width(ch.set);
    uint8_t code[4];
    quill::WriteCode(code, ch.code, width);
    if (std::memchr(code, kEscapeByte, size_t(width)))
        return 0; // would read as an escape sequence
    const int before = Length();
    const uint8_t previous = StripClosingEscape();
    const int lead = previous != ch.set ? kEscapeLength : 0;
    const int trail = ch.set != KCharSet::Default ? kEscapeLength : 0;
    const int64_t need = lead + int64_t(repeat) * width + trail;
    const int room = Room(need > INT_MAX ? INT_MAX : int(need));
    // Example: width 2, repeat 10, one lead and one trail escape needed, and Room granting 2 *
    // kEscapeLength + 8 bytes gives fits = 4.
    const int fits = std::min(repeat, (room - lead - trail) / width);
    if (fits <= 0) {
        SetLengthUnchecked(before);
        return 0;
    }
    if (lead)
        WriteEscape(ch.set, previous);
    uint8_t* out = MutableBytes() + Length();
    for (int i = 0; i < fits; ++i, out += width)
        std::memcpy(out, code, size_t(width));
    SetLengthUnchecked(Length() + fits * width);
    if (ch.set != KCharSet::Hidden)
        AddCount(fits);
    if (trail)
        WriteEscape(KCharSet::Default, ch.set);
    return fits;
}

int KStr::AppendItem(const KFormatItem& item, KAppendMode mode) {
    if (IsReadOnly())
        return 0;
    // The earlier count is subtracted so the result is what the item added; on Assign that is the
    // whole new count.
    const int before = mode == KAppendMode::Append ? Count() : 0;
    if (!item.function) {
        if (mode == KAppendMode::Assign)
            Empty();
        return 0;
    }
    // Here the item's function does all the writing and handles mode itself, emptying on Assign
    // included.
    item.function(*this, item, mode);
    return Count() - before;
}

int KStr::StoreRaw(const uint8_t* bytes, int length, int count) {
    Empty();
    // The bytes go in as given, with no escapes checked or added. When Room cuts them, the count
    // becomes the number of bytes kept, since the given count no longer fits.
    const int room = Room(length);
    if (room > 0)
        std::memcpy(MutableBytes(), bytes, size_t(room));
    SetLengthUnchecked(room);
    SetCountUnchecked(room < length ? room : count);
    return room;
}
