// The point and size items: coordinates written into a format text such as
// "(%x,%y)". After a "%", x and y are the first two coordinates and w and h
// the other two; x1/y1 are x/y again, x2/y2 the third and fourth. A backslash
// makes the next character literal; any other character after "%" is dropped
// together with the "%".

#include "base/KCharCursor.h"
#include "base/KFormatItem.h"
#include "base/KStr.h"

#include <array>
#include <string>

namespace {

enum PointSlot { kX, kY, kWidth, kHeight, kFormat, kKind };
enum class Kind { Point, Size };

constexpr KChar kBackslash('\\');
constexpr KChar kPercent('%');

// Which of the four coordinates a "%" sequence names, moving the cursor past
// it; -1 for none.
int ReadCoordinate(KCharCursor& cursor) {
    const KChar letter = cursor.StepNext();
    int which = -1;
    if (letter == KChar('x'))
        which = 0;
    else if (letter == KChar('y'))
        which = 1;
    else if (letter == KChar('w'))
        return 2;
    else if (letter == KChar('h'))
        return 3;
    else
        return -1;
    KCharCursor next = cursor;
    const KChar digit = next.StepNext();
    if (digit == KChar('1') || digit == KChar('2')) {
        cursor = next;
        if (digit == KChar('2'))
            which += 2;
    }
    return which;
}

void AppendCoordinates(KStr& target, const KFormatItem& item, KAppendMode mode) {
    const std::array<int64_t, 4> values = {item.Int(kX), item.Int(kY), item.Int(kWidth),
                                           item.Int(kHeight)};
    const KStr* given = item.Text(kFormat);
    const KStr fallback =
        KStr::View(Kind(item.Int(kKind)) == Kind::Point ? "(%x,%y)" : "(%w,%h)");
    const KStr& format = given ? *given : fallback;
    KStr piece;
    {
        KCharCursor cursor(format);
        for (; !cursor.IsOff(); cursor.StepNext()) {
            const KChar ch = cursor.Current();
            if (ch == kBackslash) {
                cursor.StepNext();
                if (cursor.IsOff())
                    break;
                piece.AppendChar(cursor.Current());
            } else if (ch == kPercent) {
                const int which = ReadCoordinate(cursor);
                if (which >= 0)
                    piece.AppendText(std::to_string(values[size_t(which)]));
                if (cursor.IsOff())
                    break;
            } else {
                piece.AppendChar(ch);
            }
        }
    }
    target.Append(piece, mode);
}

KFormatItem MakeItem(Kind kind, int64_t x, int64_t y, int64_t width, int64_t height,
                     const KStr* format) {
    KFormatItem item;
    item.function = AppendCoordinates;
    item.SetInt(kX, x);
    item.SetInt(kY, y);
    item.SetInt(kWidth, width);
    item.SetInt(kHeight, height);
    item.SetText(kFormat, format);
    item.SetInt(kKind, int64_t(kind));
    return item;
}

} // namespace

KFormatItem KFormatItem::Point(int x, int y) { return MakeItem(Kind::Point, x, y, 0, 0, nullptr); }

KFormatItem KFormatItem::Point(int x, int y, const KStr& format) {
    return MakeItem(Kind::Point, x, y, 0, 0, &format);
}

KFormatItem KFormatItem::Size(int width, int height) {
    return MakeItem(Kind::Size, 0, 0, width, height, nullptr);
}

KFormatItem KFormatItem::Size(int width, int height, const KStr& format) {
    return MakeItem(Kind::Size, 0, 0, width, height, &format);
}
