// The simple format items: numbers in a base, repeated characters, and
// upper-cased or trimmed copies. Numbers by format, paths and points have
// files of their own.

#include "base/KFormatItem.h"

#include "base/KStr.h"
#include "base/KStrFunctions.h"

#include <string>

namespace {

// Slots of the argument words, per item.
enum BaseSlot { kBaseValue, kBaseBase, kBaseLetter };
// Each item's function reads the same slots its maker wrote, as indexes into the argument words.
enum RepeatSlot { kRepeatCode, kRepeatSet, kRepeatCount };
enum CopySlot { kCopySource, kCopyCode, kCopySet, kCopySides };

// Digits of value in base 2..36, most significant first; empty for another base.
std::string Digits(uint64_t value, int base, char letter) {
    std::string digits;
    if (base < 2 || base > 36)
        return digits;
    // Any letter other than 'A' gives lowercase digits.
    const char first = letter == 'A' ? 'A' : 'a';
    // The do-while runs at least once, so 0 gives "0"; 255 in base 16 with 'A' gives "F", then
    // "FF", as each digit is inserted at the front.
    do {
        const int digit = int(value % uint64_t(base));
        digits.insert(digits.begin(), char(digit < 10 ? '0' + digit : first + digit - 10));
        value /= uint64_t(base);
    } while (value != 0);
    return digits;
}

void AppendUnsigned(KStr& target, const KFormatItem& item, KAppendMode mode) {
    // The value went through int64 and back when stored; the bits are kept, so values above
    // INT64_MAX come out unchanged.
    const std::string digits = Digits(uint64_t(item.Int(kBaseValue)), int(item.Int(kBaseBase)),
                                      char(item.Int(kBaseLetter)));
    target.AppendText(digits, mode);
}

void AppendSigned(KStr& target, const KFormatItem& item, KAppendMode mode) {
    const int64_t value = item.Int(kBaseValue);
    // Negating in unsigned arithmetic avoids overflow at INT64_MIN: its magnitude
    // 9223372036854775808 fits in uint64.
    const uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    std::string digits = Digits(magnitude, int(item.Int(kBaseBase)), char(item.Int(kBaseLetter)));
    // An unsupported base gives empty digits, and no lone "-" is added.
    if (value < 0 && !digits.empty())
        digits.insert(digits.begin(), '-');
    target.AppendText(digits, mode);
}

void AppendRepeat(KStr& target, const KFormatItem& item, KAppendMode mode) {
    const KChar ch(uint32_t(item.Int(kRepeatCode)), uint8_t(item.Int(kRepeatSet)));
    target.AppendChar(ch, int(item.Int(kRepeatCount)), mode);
}

void AppendUpperCopy(KStr& target, const KFormatItem& item, KAppendMode mode) {
    const KStr* source = item.Text(kCopySource);
    KStr copy;
    // A null source gives an empty copy; the source is copied, so it stays unchanged.
    if (source)
        copy = *source;
    Upper(copy);
    target.Append(copy, mode);
}

void AppendTrimmedCopy(KStr& target, const KFormatItem& item, KAppendMode mode) {
    const KStr* source = item.Text(kCopySource);
    KStr copy;
    if (source)
        copy = *source;
    // The trim character is rebuilt from its code and set words, and the sides from the stored
    // integer.
    Trim(copy, KChar(uint32_t(item.Int(kCopyCode)), uint8_t(item.Int(kCopySet))),
         KTrimSide(item.Int(kCopySides)));
    target.Append(copy, mode);
}

} // namespace

KFormatItem KFormatItem::Unsigned(uint64_t value, int base, char letter) {
    KFormatItem item;
    item.function = AppendUnsigned;
    item.SetInt(kBaseValue, int64_t(value));
    item.SetInt(kBaseBase, base);
    item.SetInt(kBaseLetter, letter);
    return item;
}

KFormatItem KFormatItem::Signed(int64_t value, int base, char letter) {
    // The slot layout is shared; casting to uint64 keeps the bits, so AppendSigned reads back the
    // original signed value.
    KFormatItem item = Unsigned(uint64_t(value), base, letter);
    item.function = AppendSigned;
    return item;
}

KFormatItem KFormatItem::Repeat(KChar ch, int count) {
    KFormatItem item;
    item.function = AppendRepeat;
    item.SetInt(kRepeatCode, ch.code);
    item.SetInt(kRepeatSet, ch.set);
    item.SetInt(kRepeatCount, count);
    return item;
}

KFormatItem KFormatItem::UpperCopy(const KStr& source) {
    KFormatItem item;
    item.function = AppendUpperCopy;
    // Only the address is stored, so the source must outlive the item.
    item.SetText(kCopySource, &source);
    return item;
}

KFormatItem KFormatItem::TrimmedCopy(const KStr& source, KChar ch, KTrimSide sides) {
    KFormatItem item;
    item.function = AppendTrimmedCopy;
    item.SetText(kCopySource, &source);
    item.SetInt(kCopyCode, ch.code);
    item.SetInt(kCopySet, ch.set);
    item.SetInt(kCopySides, int64_t(sides));
    return item;
}
