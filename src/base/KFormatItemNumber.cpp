// The number items: integers, strings and decimal text laid out by a format
// such as "Total: %+08,.2f items".
//
// Format grammar after the first "%", each part optional, in this order
// (the ".", "^" and "," parts are also accepted in another order):
//   "+" or "-"        always show a sign ("+" for values >= 0)
//   "0" "<" ">"       fill with zeros / left-align (fill after) / right-align
//   width digits      the width of the field, sign not counted
//   "." ["0"] digits  digits after the decimal point (number text)
//   "^" ["0"] digits  read and ignored
//   "," ["=" char] [digit]   group digits, by char (","), in groups of digit (3)
//   conversion        d u x X o b c s f F
// The text before the "%" and after the conversion is copied around the
// number. An unknown conversion gives the whole format text as it is.

#include "base/KCharCursor.h"
#include "base/KCharSet.h"
#include "base/KCharSetClassify.h"
#include "base/KFormatItem.h"
#include "base/KStr.h"
#include "base/KStrFunctions.h"
#include "base/KTextLocale.h"

#include <charconv>
#include <string>
#include <vector>

namespace {

enum NumberSlot { kValue, kFormat, kType };

constexpr KChar kPercent('%');
constexpr KChar kSpace(' ');
constexpr KChar kZero('0');

struct NumberLayout {
    bool alwaysSign = false;
    bool leftAlign = false;
    bool zeroFill = false;
    int width = 0;
    int precision = -1; // -1: keep the fraction as it is
    bool group = false;
    KChar groupChar{','};
    int groupSize = 3;
    char conversion = 0;
};

bool IsAsciiDigit(KChar ch) { return ch.set == KCharSet::Default && ch.code >= '0' && ch.code <= '9'; }

// Reads decimal digits at the cursor into value (kept when there are none).
void ReadNumber(KCharCursor& cursor, int& value) {
    if (!IsAsciiDigit(cursor.Current()))
        return;
    value = 0;
    for (KChar ch = cursor.Current(); IsAsciiDigit(ch); ch = cursor.StepNext(KHidden::Skip))
        if (value < 100000)
            value = value * 10 + int(ch.code - '0');
}

// Parses the fields that follow the "%" at the cursor, leaving the
// cursor on the conversion character.
NumberLayout ReadLayout(KCharCursor& cursor) {
    NumberLayout layout;
    KChar ch = cursor.StepNext(KHidden::Skip);
    if (ch == KChar('+') || ch == KChar('-')) {
        layout.alwaysSign = true;
        ch = cursor.StepNext(KHidden::Skip);
    }
    if (ch == kZero || ch == KChar('<') || ch == KChar('>')) {
        layout.zeroFill = ch == kZero;
        layout.leftAlign = ch == KChar('<');
        ch = cursor.StepNext(KHidden::Skip);
    }
    ReadNumber(cursor, layout.width);
    // Precision, the ignored "^" field and grouping are accepted in any order.
    for (bool more = true; more;) {
        ch = cursor.Current();
        more = !cursor.IsOff();
        if (ch == KChar('.')) {
            cursor.StepNext(KHidden::Skip);
            layout.precision = 0;
            ReadNumber(cursor, layout.precision);
        } else if (ch == KChar('^')) {
            int unused = 0;
            cursor.StepNext(KHidden::Skip);
            ReadNumber(cursor, unused);
        } else if (ch == KChar(',') && !layout.group) {
            layout.group = true;
            ch = cursor.StepNext(KHidden::Skip);
            if (ch == KChar('=')) {
                ch = cursor.StepNext(KHidden::Skip);
                if (!cursor.IsOff()) {
                    layout.groupChar = ch;
                    ch = cursor.StepNext(KHidden::Skip);
                }
            }
            if (IsAsciiDigit(ch) && ch.code != '0') {
                layout.groupSize = int(ch.code - '0');
                cursor.StepNext(KHidden::Skip);
            }
        } else {
            more = false;
        }
    }
    const KChar conversion = cursor.Current();
    if (!cursor.IsOff() && conversion.set == KCharSet::Default && conversion.code < 0x80)
        layout.conversion = char(conversion.code);
    return layout;
}

// A number split into the parts the layout treats differently.
struct NumberParts {
    bool negative = false;
    std::string integer; // digits, most significant first
    std::string tail;    // decimal point, fraction and exponent, as they are shown
};

// The characters of a field laid out by layout: fill, sign, grouped integer
// digits and tail.
std::vector<KChar> LayOut(const NumberParts& number, const NumberLayout& layout, bool signAllowed) {
    std::vector<KChar> reversed; // the integer part, right to left
    int inGroup = 0;
    const auto pushDigit = [&](char digit) {
        if (layout.group && inGroup == layout.groupSize) {
            reversed.push_back(layout.groupChar);
            inGroup = 0;
        }
        reversed.push_back(KChar(uint8_t(digit)));
        ++inGroup;
    };
    for (auto digit = number.integer.rbegin(); digit != number.integer.rend(); ++digit)
        pushDigit(*digit);
    int used = int(reversed.size() + number.tail.size());
    if (layout.zeroFill) {
        // Zeros are digits: they take separators too, but never a separator
        // without a digit after it.
        while (used < layout.width) {
            const bool separatorDue = layout.group && inGroup == layout.groupSize;
            if (separatorDue && used + 2 > layout.width)
                break;
            pushDigit('0');
            used += separatorDue ? 2 : 1;
        }
    }
    const int padding = layout.width > used ? layout.width - used : 0;
    std::vector<KChar> field;
    if (!layout.leftAlign)
        field.insert(field.end(), size_t(padding), kSpace);
    if (number.negative)
        field.push_back(KChar('-'));
    else if (layout.alwaysSign && signAllowed)
        field.push_back(KChar('+'));
    field.insert(field.end(), reversed.rbegin(), reversed.rend());
    for (char c : number.tail)
        field.push_back(KChar(uint8_t(c)));
    if (layout.leftAlign)
        field.insert(field.end(), size_t(padding), kSpace);
    return field;
}

std::string ToDigits(uint64_t value, int base, bool capitals) {
    char buffer[72];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, base);
    std::string digits(buffer, result.ptr);
    if (capitals)
        for (char& c : digits)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
    return digits;
}

// Splits decimal text ("-1234.5", "1.5e+20", " 7") into sign, integer digits
// and tail, cutting or padding the fraction to the precision. False when the
// text is not a number.
bool SplitNumberText(std::string_view text, int precision, NumberParts& parts) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        parts.negative = text[i++] == '-';
    const auto digitsFrom = [&](size_t& at) {
        const size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return text.substr(start, at - start);
    };
    parts.integer = std::string(digitsFrom(i));
    std::string fraction;
    if (i < text.size() && text[i] == '.') {
        ++i;
        fraction = std::string(digitsFrom(i));
    }
    if (parts.integer.empty() && fraction.empty())
        return false;
    if (parts.integer.empty())
        parts.integer.assign(1, '0');
    std::string exponent(text.substr(i));
    if (!exponent.empty() && exponent[0] != 'e' && exponent[0] != 'E')
        exponent.clear(); // trailing text that is no exponent is dropped
    if (precision >= 0)
        fraction.resize(size_t(precision), '0'); // the library cuts, it does not round
    if (!fraction.empty())
        parts.tail.append(1, '.').append(fraction);
    parts.tail.append(exponent);
    return true;
}

// The default format of each type, used when none is given.
const char* DefaultFormat(KNumberType type) {
    switch (type) {
    case KNumberType::Unsigned32: return "%u";
    case KNumberType::String: return "%s";
    case KNumberType::NumberText: return "%f";
    default: return "%d";
    }
}

// Appends the characters of `text` padded to the width the layout gives.
void AppendPadded(KStr& out, const KStr& text, const NumberLayout& layout) {
    const int padding = layout.width > text.Count() ? layout.width - text.Count() : 0;
    const KChar fill = layout.zeroFill ? kZero : kSpace;
    if (!layout.leftAlign)
        out.AppendChar(fill, padding);
    out.Append(text);
    if (layout.leftAlign)
        out.AppendChar(fill, padding);
}

// The field for an integer value, or false for a conversion integers lack.
bool IntegerField(int64_t value, KNumberType type, const NumberLayout& layout, KStr& out) {
    const bool wide = type == KNumberType::Signed64;
    const int64_t asSigned = wide ? value : int64_t(int32_t(value));
    const uint64_t asUnsigned = wide ? uint64_t(value) : uint64_t(uint32_t(value));
    NumberParts parts;
    switch (layout.conversion) {
    case 'd':
        parts.negative = asSigned < 0;
        parts.integer = ToDigits(parts.negative ? 0 - uint64_t(asSigned) : uint64_t(asSigned), 10, false);
        break;
    case 'u': parts.integer = ToDigits(asUnsigned, 10, false); break;
    case 'x': parts.integer = ToDigits(asUnsigned, 16, false); break;
    case 'X': parts.integer = ToDigits(asUnsigned, 16, true); break;
    case 'o': parts.integer = ToDigits(asUnsigned, 8, false); break;
    case 'b': parts.integer = ToDigits(asUnsigned, 2, false); break;
    case 'f':
    case 'F': {
        const std::string text = std::to_string(asSigned);
        if (!SplitNumberText(text, layout.precision, parts))
            return false;
        break;
    }
    case 'c': {
        const uint32_t code = uint32_t(asUnsigned);
        KStr single;
        single.AppendChar(code < 0x100 ? KChar(code) : ClassifyUnicode(code, PreferredSet()));
        AppendPadded(out, single, layout);
        return true;
    }
    default: return false;
    }
    for (KChar ch : LayOut(parts, layout, true))
        out.AppendChar(ch);
    return true;
}

bool NumberTextField(const KStr& text, const NumberLayout& layout, KStr& out) {
    if (layout.conversion != 'f' && layout.conversion != 'F' && layout.conversion != 'd')
        return false;
    NumberParts parts;
    if (!SplitNumberText(text.Bytes(), layout.precision, parts)) {
        out.Append(text); // not a number: shown as it is
        return true;
    }
    for (KChar ch : LayOut(parts, layout, true))
        out.AppendChar(ch);
    return true;
}

void AppendNumber(KStr& target, const KFormatItem& item, KAppendMode mode) {
    const auto type = KNumberType(item.Int(kType));
    const KStr* given = item.Text(kFormat);
    const KStr fallback = KStr::View(DefaultFormat(type));
    const KStr& format = given ? *given : fallback;

    KCharCursor cursor(format);
    if (cursor.Find(kPercent) == 0) {
        target.Append(format, mode);
        return;
    }
    KCharCursor beforePercent = cursor;
    beforePercent.StepBack();
    const KCharCursor first(format);
    const KSlice prefix = beforePercent.IsOff() ? KSlice{} : first.SliceBetween(beforePercent);
    const NumberLayout layout = ReadLayout(cursor);
    KStr piece;
    piece.Append(prefix);
    bool done = false;
    if (type == KNumberType::String) {
        const KStr* text = item.Text(kValue);
        done = layout.conversion == 's';
        if (done)
            AppendPadded(piece, text ? *text : KStr(), layout);
    } else if (type == KNumberType::NumberText) {
        const KStr* text = item.Text(kValue);
        done = NumberTextField(text ? *text : KStr(), layout, piece);
    } else {
        done = IntegerField(item.Int(kValue), type, layout, piece);
    }
    if (!done) {
        target.Append(format, mode);
        return;
    }
    cursor.StepNext();
    piece.Append(cursor.SliceToEnd());
    target.Append(piece, mode);
}

// Up to 15 significant digits, exponent form when the exponent would need
// more digits than that; trailing zeros dropped; "0" for zero.
std::string FloatText(double value) {
    if (value == 0)
        return "0";
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

enum FloatSlot { kFloatValue, kFloatFormat };

void AppendFloat(KStr& target, const KFormatItem& item, KAppendMode mode) {
    KStr text;
    text.AppendText(FloatText(item.Real(kFloatValue)));
    const KStr* format = item.Text(kFloatFormat);
    if (!format) {
        target.Append(text, mode);
        return;
    }
    target.AppendItem(KFormatItem::Number(text, *format, KNumberType::NumberText), mode);
}

} // namespace

KFormatItem KFormatItem::Number(int64_t value, KNumberType type) {
    KFormatItem item;
    item.function = AppendNumber;
    item.SetInt(kValue, value);
    item.SetText(kFormat, nullptr);
    item.SetInt(kType, int64_t(type));
    return item;
}

KFormatItem KFormatItem::Number(int64_t value, const KStr& format, KNumberType type) {
    KFormatItem item = Number(value, type);
    item.SetText(kFormat, &format);
    return item;
}

KFormatItem KFormatItem::Number(const KStr& text, const KStr& format, KNumberType type) {
    KFormatItem item;
    item.function = AppendNumber;
    item.SetText(kValue, &text);
    item.SetText(kFormat, &format);
    item.SetInt(kType, int64_t(type));
    return item;
}

KFormatItem KFormatItem::Float(double value) {
    KFormatItem item;
    item.function = AppendFloat;
    item.SetReal(kFloatValue, value);
    item.SetText(kFloatFormat, nullptr);
    return item;
}

KFormatItem KFormatItem::Float(double value, const KStr& format) {
    KFormatItem item = Float(value);
    item.SetText(kFloatFormat, &format);
    return item;
}
