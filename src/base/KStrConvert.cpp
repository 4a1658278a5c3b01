// Conversions between KStr and the encodings text arrives in or leaves in:
// code-page bytes, UTF-16 and UTF-8.

#include "base/AsciiScan.h"
#include "base/CharReader.h"
#include "base/CodePageConverter.h"
#include "base/KCharSet.h"
#include "base/KCharSetClassify.h"
#include "base/KStr.h"
#include "base/KTextLocale.h"
#include "base/Utf8.h"

#include <climits>
#include <cstring>
#include <functional>
#include <string>

using quill::kEscapeByte;

namespace {

constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kCr = 0x0D;
constexpr int kClassControls = 0;
constexpr int kClassJapanese = 512;
constexpr int kClassKorean = 513;
constexpr int kClassSimplifiedChinese = 514;
constexpr int kClassTraditionalChinese = 515;

const uint8_t* AsBytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

bool PointsInto(const uint8_t* p, const uint8_t* first, int size) {
    if (!p || !first)
        return false;
    return std::less_equal<const uint8_t*>()(first, p) &&
           std::less<const uint8_t*>()(p, first + size);
}

// ---- code-page import

bool IsDoubleByteClass(int codePageClass) {
    return codePageClass >= kClassJapanese && codePageClass <= kClassTraditionalChinese;
}

uint8_t DoubleByteSet(int codePageClass) {
    switch (codePageClass) {
    case kClassJapanese: return KCharSet::JapaneseKanji;
    case kClassKorean: return KCharSet::Korean;
    case kClassSimplifiedChinese: return KCharSet::SimplifiedChinese;
    default: return KCharSet::TraditionalChinese;
    }
}

bool IsLeadByte(uint8_t byte, int codePageClass) {
    if (byte < 0x80)
        return false;
    if (codePageClass == kClassJapanese)
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    return true;
}

// A control byte goes to the control set; in every class but 0 a LF is kept
// as a plain byte.
bool IsControlByte(uint8_t byte, int codePageClass) {
    return byte < 0x20 && (byte != kLf || codePageClass == kClassControls);
}

// ---- Unicode import

// Collects characters of one set and joins them to the target as one segment,
// so that escapes are written once per run rather than once per character.
class RunWriter {
public:
    explicit RunWriter(KStr& target) : target_(target) {}
    ~RunWriter() { Flush(); }

    void Put(KChar ch) {
        const int width = KCharSet::Width(ch.set);
        if (ch.set != set_ || length_ + width > int(sizeof buffer_))
            Flush();
        set_ = ch.set;
        quill::WriteCode(buffer_ + length_, ch.code, width);
        length_ += width;
        if (ch.set != KCharSet::Hidden)
            ++count_;
    }
    // Joins bytes that are already in their stored form.
    void PutSegment(const KStrSegment& segment) {
        Flush();
        Join(segment);
    }
    void Flush() {
        if (length_ > 0)
            Join(KStrSegment{set_, set_, buffer_, length_, count_});
        length_ = 0;
        count_ = 0;
    }

private:
    void Join(const KStrSegment& segment) {
        // Once the target is full, later text is dropped rather than leave
        // a gap in the middle.
        if (full_)
            return;
        if (target_.AppendSegment(segment) < segment.count)
            full_ = true;
    }

    KStr& target_;
    uint8_t buffer_[256];
    int length_ = 0;
    int count_ = 0;
    uint8_t set_ = KCharSet::Default;
    bool full_ = false;
};

KChar ControlChar(uint32_t unit) { return KChar(unit + KControl::Offset, KCharSet::Control); }

// Latin-1 stays in the default set (and ASCII can be copied as it is) unless
// the preferred set takes it.
bool LatinStaysDefault(uint8_t preferred) {
    return preferred != KCharSet::Latin && preferred != KCharSet::Vietnamese;
}

uint8_t ResolvePreferred(uint8_t preferred) {
    return preferred == KStr::kPreferredFromCodePage ? PreferredSet() : preferred;
}

// ---- export

struct Exported {
    char32_t codePoints[2];
    int count = 0;
};

int CodePageOfSet(uint8_t set) {
    switch (set) {
    case KCharSet::JapaneseKanji:
    case KCharSet::JapaneseHankaku: return 932;
    case KCharSet::Korean: return 949;
    case KCharSet::TraditionalChinese: return 950;
    case KCharSet::SimplifiedChinese: return 936;
    default: return 0;
    }
}

// The code points one character stands for; none for the library's private
// sets and for code-page bytes that do not convert.
Exported ExportCharacter(KChar ch, quill::CodePageConverter& converter) {
    Exported out;
    if (KCharSet::IsUnicode(ch.set)) {
        out.codePoints[out.count++] = KCharSet::DecodeUnicode(ch.code, ch.set);
    } else if (ch.set == KCharSet::Default) {
        out.codePoints[out.count++] = ch.code & 0xFF;
    } else if (const int codePage = CodePageOfSet(ch.set)) {
        const int width = KCharSet::Width(ch.set);
        uint8_t bytes[2];
        quill::WriteCode(bytes, ch.code, width);
        if (const char32_t u = converter.Decode(codePage, bytes, width))
            out.codePoints[out.count++] = u;
    } else if (ch.set == KCharSet::Control) {
        if (ch.code == KControl::CrLf) {
            out.codePoints[out.count++] = kCr;
            out.codePoints[out.count++] = kLf;
        } else if (ch.code >= KControl::Offset) {
            out.codePoints[out.count++] = ch.code - KControl::Offset;
        }
    }
    return out;
}

// Walks the characters from byte `start` (in the default set) and hands runs
// of plain ASCII to emitAscii as they are and every other code point to
// emit, so that mostly-ASCII text is exported in bulk.
template <class EmitAscii, class Emit>
void ExportCharacters(const KStr& source, size_t start, EmitAscii emitAscii, Emit emit) {
    quill::CodePageConverter converter;
    const uint8_t* bytes = source.Data();
    const size_t length = size_t(source.Length());
    quill::CharReader reader(bytes + start, int(length - start));
    KChar ch;
    while (reader.SkipEscapes()) {
        const size_t at = start + size_t(reader.Position());
        if (reader.Set() == KCharSet::Default) {
            const size_t run =
                quill::PlainAsciiPrefix(bytes + at, std::min(length - at, quill::kScanChunk));
            if (run > 0) {
                emitAscii(std::string_view(reinterpret_cast<const char*>(bytes + at), run));
                reader.Skip(int(run));
                continue;
            }
        }
        if (!reader.Next(ch))
            break;
        const Exported out = ExportCharacter(ch, converter);
        for (int i = 0; i < out.count; ++i)
            emit(out.codePoints[i]);
    }
}

void AppendUtf16(std::u16string& out, char32_t u) {
    if (u > 0xFFFF && u <= quill::kMaxCodePoint) {
        u -= 0x10000;
        out.push_back(char16_t(0xD800 + (u >> 10)));
        out.push_back(char16_t(0xDC00 + (u & 0x3FF)));
    } else if (u <= 0xFFFF) {
        out.push_back(char16_t(u));
    } else {
        out.push_back(char16_t(quill::kReplacementChar));
    }
}

void AppendUtf8(std::string& out, char32_t u) {
    uint8_t bytes[4];
    const int length = quill::EncodeUtf8(u, bytes);
    out.append(reinterpret_cast<const char*>(bytes), size_t(length));
}

// The end of the longest prefix of `units` that fits `room` bytes without
// splitting a surrogate pair.
size_t WholeUtf16Units(const std::u16string& units, int room) {
    size_t n = std::min(units.size(), size_t(room / 2));
    if (n > 0 && n < units.size() && units[n - 1] >= 0xD800 && units[n - 1] <= 0xDBFF)
        --n;
    return n;
}

// The same for UTF-8 bytes, not splitting a sequence.
size_t WholeUtf8Bytes(const std::string& bytes, int room) {
    size_t n = std::min(bytes.size(), size_t(room));
    while (n > 0 && n < bytes.size() && (uint8_t(bytes[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

} // namespace

// ---- code-page import

int KStr::AppendCodePage(std::string_view bytes, int codePageClass, KAppendMode mode) {
    if (IsReadOnly())
        return 0;
    const uint8_t* data = AsBytes(bytes.data());
    if (PointsInto(data, Data(), Capacity() + kSpareBytes)) {
        const std::string copy(bytes);
        return AppendCodePage(copy, codePageClass, mode);
    }
    if (mode == KAppendMode::Assign)
        Empty();
    if (bytes.size() > size_t(INT_MAX))
        return 0;
    return AppendCodePageBytes(data, int(bytes.size()), codePageClass);
}

int KStr::AppendRun(const uint8_t* bytes, int length, uint8_t set) {
    return JoinSegment(KStrSegment{set, set, bytes, length, length / KCharSet::Width(set)});
}

int KStr::AppendControlRun(const uint8_t* bytes, int length) {
    uint8_t stored[64];
    int added = 0;
    for (int done = 0; done < length;) {
        const int n = std::min(length - done, int(sizeof stored));
        for (int i = 0; i < n; ++i)
            stored[i] = uint8_t(bytes[done + i] + KControl::Offset);
        const int joined = AppendRun(stored, n, KCharSet::Control);
        added += joined;
        if (joined < n)
            break;
        done += n;
    }
    return added;
}

// Cuts the bytes into runs of one set and joins each run. A lead byte without
// a usable trail byte (at the end, or followed by a control byte) is kept as
// a single byte, so that a stored character never holds a control byte.
int KStr::AppendCodePageBytes(const uint8_t* bytes, int length, int codePageClass) {
    if (!bytes || length <= 0)
        return 0;
    const bool doubleByte = IsDoubleByteClass(codePageClass);
    const auto isPair = [&](int at) {
        return at + 1 < length && IsLeadByte(bytes[at], codePageClass) && bytes[at + 1] >= 0x20;
    };
    int added = 0;
    for (int i = 0; i < length;) {
        int end = i + 1;
        uint8_t set = KCharSet::Default;
        const uint8_t byte = bytes[i];
        if (IsControlByte(byte, codePageClass)) {
            set = KCharSet::Control;
            while (end < length && IsControlByte(bytes[end], codePageClass))
                ++end;
        } else if (!doubleByte || byte < 0x80) {
            const size_t chunk = std::min(size_t(length - i), quill::kScanChunk);
            end = i + int(quill::CodePageTextPrefix(
                          bytes + i, chunk,
                          codePageClass == kClassControls ? quill::KeepLf::No : quill::KeepLf::Yes,
                          doubleByte ? quill::HighBytes::Lead : quill::HighBytes::Plain));
        } else if (isPair(i)) {
            set = DoubleByteSet(codePageClass);
            end = i + 2;
            while (isPair(end))
                end += 2;
        } else {
            // Half-width katakana in code page 932; a stray byte elsewhere.
            if (codePageClass == kClassJapanese)
                set = KCharSet::JapaneseHankaku;
            while (end < length && bytes[end] >= 0x80 && !isPair(end))
                ++end;
        }
        const int expected = (end - i) / KCharSet::Width(set);
        const int joined = set == KCharSet::Control ? AppendControlRun(bytes + i, end - i)
                                                    : AppendRun(bytes + i, end - i, set);
        added += joined;
        if (joined < expected)
            break; // the target is full: no gaps in what it keeps
        i = end;
    }
    return added;
}

// ---- Unicode import

int KStr::FromWide(const char16_t* text, uint8_t preferredSet) {
    if (!text)
        return FromWide(std::u16string_view(), preferredSet);
    return FromWide(std::u16string_view(text), preferredSet);
}

int KStr::FromWide(std::u16string_view text, uint8_t preferredSet) {
    if (IsReadOnly())
        return 0;
    const uint8_t preferred = ResolvePreferred(preferredSet);
    Reserve(int(std::min(text.size(), size_t(INT_MAX / 2))), KReserve::Discard);
    Empty();
    quill::CodePageConverter converter;
    RunWriter writer(*this);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == kCr && i + 1 < text.size() && text[i + 1] == kLf) {
            writer.Put(KChar(KControl::CrLf, KCharSet::Control));
            ++i;
        } else if (unit < 0x20) {
            writer.Put(ControlChar(unit));
        } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() &&
                   text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // A surrogate pair is one code point; a lone surrogate is kept
            // as the unit it is, so that it comes back unchanged.
            const char32_t u = 0x10000 + (char32_t(unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            writer.Put(ClassifyUnicode(u, preferred, converter));
            ++i;
        } else {
            writer.Put(ClassifyUnicode(unit, preferred, converter));
        }
    }
    writer.Flush();
    return Count();
}

int KStr::FromUtf8(std::string_view text, uint8_t preferredSet) {
    if (IsReadOnly())
        return 0;
    const uint8_t preferred = ResolvePreferred(preferredSet);
    const bool asciiAsIs = LatinStaysDefault(preferred);
    Empty();
    // Room for the text as it comes (UTF-8 is rarely shorter stored); the
    // import writes it, so the block is not zeroed first.
    const int room = Room(int(std::min(text.size(), size_t(INT_MAX / 2))));
    const uint8_t* bytes = AsBytes(text.data());
    size_t i = 0;
    if (asciiAsIs && room > 0) {
        // Text that starts as printable ASCII (most text) goes into the block
        // as it is checked: one pass over it instead of a scan and a copy.
        i = quill::CopyPrintableAsciiPrefix(bytes, std::min(text.size(), size_t(room)),
                                            MutableBytes() + Length());
        SetLengthUnchecked(Length() + int(i));
        AddCount(int(i));
    }
    quill::CodePageConverter converter;
    RunWriter writer(*this);
    while (i < text.size()) {
        const uint8_t byte = bytes[i];
        if (asciiAsIs && byte >= 0x20 && byte < 0x80) {
            const size_t run = quill::PrintableAsciiPrefix(
                bytes + i, std::min(text.size() - i, quill::kScanChunk));
            const int length = int(std::min(run, size_t(INT_MAX)));
            writer.PutSegment(KStrSegment{KCharSet::Default, KCharSet::Default, bytes + i, length,
                                          length});
            i += size_t(length);
        } else if (byte == kCr && i + 1 < text.size() && bytes[i + 1] == kLf) {
            writer.Put(KChar(KControl::CrLf, KCharSet::Control));
            i += 2;
        } else if (byte < 0x20) {
            writer.Put(ControlChar(byte));
            ++i;
        } else {
            writer.Put(ClassifyUnicode(quill::DecodeUtf8(text, i), preferred, converter));
        }
    }
    writer.Flush();
    return Count();
}

KStr KStr::Utf8(std::string_view text, uint8_t preferredSet) {
    KStr result;
    result.FromUtf8(text, preferredSet);
    return result;
}

// ---- export

std::u16string KStr::ToWide() const {
    std::u16string out;
    if (!Data())
        return out;
    out.reserve(size_t(Length()));
    ExportCharacters(
        *this, 0, [&out](std::string_view ascii) { out.append(ascii.begin(), ascii.end()); },
        [&out](char32_t u) { AppendUtf16(out, u); });
    return out;
}

int KStr::ToWide(KStr& target) const {
    if (target.IsReadOnly())
        return 0;
    const std::u16string units = ToWide();
    const int room = target.IsOwned() ? INT_MAX : target.Capacity();
    const size_t n = WholeUtf16Units(units, room);
    const int stored = target.StoreRaw(reinterpret_cast<const uint8_t*>(units.data()),
                                       int(n * 2), int(n));
    target.SetCountUnchecked(stored / 2);
    return stored / 2;
}

std::string KStr::ToUtf8() const {
    std::string out;
    if (!Data())
        return out;
    const size_t length = size_t(Length());
    out.reserve(length);
    size_t plain = 0;
    while (plain < length) {
        const size_t chunk = std::min(length - plain, quill::kScanChunk);
        const size_t run = quill::PlainAsciiPrefix(Data() + plain, chunk);
        out.append(reinterpret_cast<const char*>(Data() + plain), run);
        plain += run;
        if (run < chunk)
            break;
    }
    if (plain == length)
        return out;
    // The plain prefix holds no escape, so the rest starts in the default set.
    ExportCharacters(
        *this, plain, [&out](std::string_view ascii) { out.append(ascii); },
        [&out](char32_t u) { AppendUtf8(out, u); });
    return out;
}

int KStr::ToUtf8(KStr& target) const {
    if (target.IsReadOnly())
        return 0;
    const std::string bytes = ToUtf8();
    const int room = target.IsOwned() ? INT_MAX : target.Capacity();
    const size_t n = WholeUtf8Bytes(bytes, room);
    return target.StoreRaw(AsBytes(bytes.data()), int(n), int(n));
}

int KStr::ToPlain(KStr& target, int /*codePageClass*/) const {
    if (target.IsReadOnly())
        return 0;
    std::string out;
    const uint8_t* bytes = Data();
    const int length = bytes ? Length() : 0;
    out.reserve(size_t(length));
    uint8_t set = KCharSet::Default;
    for (int i = 0; i < length; ++i) {
        const uint8_t byte = bytes[i];
        if (byte == kEscapeByte) {
            if (i + quill::kEscapeLength > length)
                break;
            set = bytes[i + 1];
            i += quill::kEscapeLength - 1;
        } else if (set != KCharSet::Control) {
            out.push_back(char(byte));
        } else if (byte == KControl::CrLf) {
            out.push_back(char(kCr));
            out.push_back(char(kLf));
        } else if (byte != KControl::Continuation) {
            out.push_back(char(uint8_t(byte - KControl::Offset)));
        }
    }
    const int room = target.IsOwned() ? INT_MAX : target.Capacity();
    const int n = int(std::min(out.size(), size_t(room)));
    return target.StoreRaw(AsBytes(out.data()), n, n);
}
