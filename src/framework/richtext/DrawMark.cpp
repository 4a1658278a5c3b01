#include "framework/richtext/DrawMark.h"

#include "framework/richtext/ClampedInt.h"
#include "framework/richtext/SelectedObject.h"
#include "platform/gdi/KDC.h"

#include <algorithm>
#include <array>
#include <climits>
#include <span>
#include <vector>

namespace {

using quill::Point;

// A point of the sixteenth grid: 0 is the square's first pixel, 16 its last.
struct GridPoint {
    int x;
    int y;
};
constexpr int kGrid = 16;

enum class ShapeKind : uint8_t {
    Polygon,    // filled, with a one-pixel edge
    Disc,       // filled ellipse of the grid box
    Box,        // filled rectangle of the grid box
    OutlineBox, // outlines with a pen of the stroke width, no fill
    OutlineCircle,
    OutlineTriangle,
    DiagonalCross, // two filled diagonal bars, two pixels across
    Ring,          // nested ellipses with a pen of the stroke width
};

struct MarkShape {
    int number;
    ShapeKind kind;
    // Polygon corners, or for discs and boxes the two corners of the box.
    std::span<const GridPoint> points;
};

constexpr GridPoint kWholeSquare[] = {{0, 0}, {16, 16}};
constexpr GridPoint kSmallBox[] = {{4, 4}, {12, 12}};
constexpr GridPoint kTriangleUp[] = {{8, 1}, {16, 15}, {0, 15}};
constexpr GridPoint kTriangleDown[] = {{0, 1}, {16, 1}, {8, 15}};
constexpr GridPoint kTriangleLeft[] = {{1, 8}, {15, 0}, {15, 16}};
constexpr GridPoint kTriangleRight[] = {{1, 0}, {15, 8}, {1, 16}};
constexpr GridPoint kDiamond[] = {{8, 0}, {16, 8}, {8, 16}, {0, 8}};
constexpr GridPoint kPlus[] = {{6, 0},   {10, 0}, {10, 6}, {16, 6}, {16, 10}, {10, 10},
                               {10, 16}, {6, 16}, {6, 10}, {0, 10}, {0, 6},   {6, 6}};
constexpr GridPoint kSaltire[] = {{0, 2},   {2, 0},   {8, 6},  {14, 0}, {16, 2}, {10, 8},
                                  {16, 14}, {14, 16}, {8, 10}, {2, 16}, {0, 14}, {6, 8}};
constexpr GridPoint kStar[] = {{8, 1},  {10, 6}, {16, 6}, {11, 10}, {13, 15},
                               {8, 12}, {3, 15}, {5, 10}, {0, 6},   {6, 6}};
constexpr GridPoint kCheck[] = {{0, 9}, {3, 6}, {6, 9}, {13, 2}, {16, 5}, {6, 15}};
constexpr GridPoint kArrowRight[] = {{0, 6}, {8, 6}, {8, 1}, {16, 8}, {8, 15}, {8, 10}, {0, 10}};
constexpr GridPoint kArrowLeft[] = {{16, 6}, {8, 6}, {8, 1}, {0, 8}, {8, 15}, {8, 10}, {16, 10}};
constexpr GridPoint kArrowUp[] = {{6, 16}, {6, 8}, {1, 8}, {8, 0}, {15, 8}, {10, 8}, {10, 16}};
constexpr GridPoint kArrowDown[] = {{6, 0}, {6, 8}, {1, 8}, {8, 16}, {15, 8}, {10, 8}, {10, 0}};
constexpr GridPoint kBar[] = {{0, 6}, {16, 6}, {16, 10}, {0, 10}};
constexpr GridPoint kHexagon[] = {{4, 1}, {12, 1}, {16, 8}, {12, 15}, {4, 15}, {0, 8}};

constexpr MarkShape kShapes[] = {
    {1, ShapeKind::Disc, kWholeSquare},
    {2, ShapeKind::Box, kWholeSquare},
    {3, ShapeKind::Polygon, kTriangleUp},
    {4, ShapeKind::Polygon, kTriangleDown},
    {5, ShapeKind::Polygon, kTriangleLeft},
    {6, ShapeKind::Polygon, kTriangleRight},
    {7, ShapeKind::Box, kWholeSquare},
    {8, ShapeKind::Disc, kWholeSquare},
    {9, ShapeKind::Polygon, kDiamond},
    {10, ShapeKind::Polygon, kPlus},
    {11, ShapeKind::Polygon, kSaltire},
    {12, ShapeKind::Polygon, kStar},
    {13, ShapeKind::Polygon, kCheck},
    {14, ShapeKind::Polygon, kArrowRight},
    {15, ShapeKind::Polygon, kArrowLeft},
    {16, ShapeKind::Polygon, kArrowUp},
    {17, ShapeKind::Polygon, kArrowDown},
    {18, ShapeKind::Polygon, kBar},
    {19, ShapeKind::Polygon, kHexagon},
    {20, ShapeKind::Disc, kSmallBox},
    {76, ShapeKind::OutlineBox, kWholeSquare},
    {77, ShapeKind::OutlineCircle, kWholeSquare},
    {78, ShapeKind::OutlineTriangle, kTriangleUp},
    {79, ShapeKind::DiagonalCross, kWholeSquare},
    {80, ShapeKind::Ring, kWholeSquare},
};

// Marks 7 and 8 fill the whole square; the others keep a pixel free around.
bool fillsWholeSquare(int number) {
    return number == 7 || number == 8;
}

const MarkShape* shapeOf(int number) {
    for (const MarkShape& shape : kShapes)
        if (shape.number == number)
            return &shape;
    return nullptr;
}

// The square a shape is drawn in and the grid over it.
class MarkGrid {
public:
    explicit MarkGrid(const TextRect& square) : square_(square) {}

    [[nodiscard]] Point At(GridPoint p) const {
        return {square_.left + scaled(p.x, square_.Width()),
                square_.top + scaled(p.y, square_.Height())};
    }
    // The box between two grid points, inclusive.
    [[nodiscard]] TextRect Box(std::span<const GridPoint> corners) const {
        const Point a = At(corners[0]);
        const Point b = At(corners[1]);
        return {a.x, a.y, b.x, b.y};
    }
    [[nodiscard]] std::vector<Point> Polygon(std::span<const GridPoint> corners) const {
        std::vector<Point> points;
        points.reserve(corners.size());
        for (GridPoint corner : corners)
            points.push_back(At(corner));
        return points;
    }
    // Twice the grid unit, at least a pixel.
    [[nodiscard]] int StrokeWidth() const {
        return std::max(1, 2 * (std::min(square_.Width(), square_.Height()) / kGrid));
    }
    [[nodiscard]] const TextRect& Square() const { return square_; }

private:
    // Grid 16 lands on the last pixel, so that shapes and their one-pixel
    // edges stay inside the square.
    static int scaled(int grid, int size) { return (grid * (size - 1) + kGrid / 2) / kGrid; }

    TextRect square_;
};

void drawOutlineTriangle(KDC& dc, const MarkGrid& grid, int stroke) {
    // A wide pen is centred on the edges: keep it inside the square.
    const TextRect& s = grid.Square();
    const int inset = stroke / 2;
    const std::array<Point, 3> corners = {Point{(s.left + s.right + 1) / 2, s.top + inset},
                                          Point{s.right - inset, s.bottom - inset},
                                          Point{s.left + inset, s.bottom - inset}};
    dc.Polygon(corners);
}

void drawDiagonalCross(KDC& dc, const TextRect& s, uint32_t colour) {
    // Row by row, each bar two pixels across, from corner to corner; the
    // rising bar mirrors the falling one, so the cross is the same seen
    // from every side.
    const int rows = s.Height();
    const int travel = std::max(0, s.Width() - 2);
    for (int row = 0; row < rows; ++row) {
        const int step = rows > 1 ? (2 * row * travel + rows - 1) / (2 * (rows - 1)) : 0;
        const int y = s.top + row;
        dc.FillRect(s.left + step, y, s.left + step + 1, y, colour);
        dc.FillRect(s.right - step - 1, y, s.right - step, y, colour);
    }
}

void drawRing(KDC& dc, const TextRect& s) {
    // The outer ellipse and the one a pixel inside it, so the ring stays
    // closed where a wide elliptic edge steps diagonally.
    dc.Ellipse(s.left, s.top, s.right, s.bottom);
    if (s.Width() > 2 && s.Height() > 2)
        dc.Ellipse(s.left + 1, s.top + 1, s.right - 1, s.bottom - 1);
}

bool isOutline(ShapeKind kind) {
    return kind == ShapeKind::OutlineBox || kind == ShapeKind::OutlineCircle ||
           kind == ShapeKind::OutlineTriangle || kind == ShapeKind::Ring;
}

void drawShape(KDC& dc, const MarkShape& shape, const MarkGrid& grid, int stroke, uint32_t colour) {
    const TextRect& s = grid.Square();
    switch (shape.kind) {
    case ShapeKind::Polygon:
        dc.Polygon(grid.Polygon(shape.points));
        return;
    case ShapeKind::Disc: {
        const TextRect box = grid.Box(shape.points);
        dc.Ellipse(box.left, box.top, box.right, box.bottom);
        return;
    }
    case ShapeKind::Box:
    case ShapeKind::OutlineBox: {
        const TextRect box = grid.Box(shape.points);
        dc.Rectangle(box.left, box.top, box.right, box.bottom);
        return;
    }
    case ShapeKind::OutlineCircle:
        dc.Ellipse(s.left, s.top, s.right, s.bottom);
        return;
    case ShapeKind::OutlineTriangle:
        drawOutlineTriangle(dc, grid, stroke);
        return;
    case ShapeKind::DiagonalCross:
        drawDiagonalCross(dc, s, colour);
        return;
    case ShapeKind::Ring:
        drawRing(dc, s);
        return;
    }
}

} // namespace

void DrawMark(KDC& dc, uint16_t code, const TextRect& square) {
    const int high = code >> 8;
    const int low = code & 0xFF;
    if (high != (mark_code::kFirst >> 8) || low < (mark_code::kFirst & 0xFF))
        return;
    const int number = low - 0x20;
    if (number > mark_code::kMarks || !dc.Context())
        return;
    TextRect box = square;
    if (!fillsWholeSquare(number))
        box = {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
    if (box.IsEmpty())
        return;

    const MarkGrid grid(box);
    const int stroke = grid.StrokeWidth();
    const uint32_t colour = dc.Context()->textColour();
    const MarkShape* shape = shapeOf(number);
    const bool outline = shape && isOutline(shape->kind);
    quill::SelectedObject pen(dc, quill::solidPen(colour, outline ? stroke : 1));
    quill::SelectedObject brush(dc, outline ? quill::nullBrush() : quill::solidBrush(colour));
    if (!shape) {
        dc.Ellipse(box.left, box.top, box.right, box.bottom);
        return;
    }
    drawShape(dc, *shape, grid, stroke, colour);
}

int DrawMarkRun(KDC& dc, int x, int baseline, std::span<const uint8_t> codes,
                const TextStyle& style, int ascent, int descent, bool draw) {
    int size = std::max(1, style.ScaledHeight());
    if (size % 2 == 0)
        size = size == INT_MAX - 1 ? size - 1 : size + 1;
    int margin = int((long long)size * 15 / 100);
    if (margin <= 3)
        margin = 2;
    const int inner = style.markFrame ? size - 2 * margin : size;
    const long long step = (long long)size + style.markGap;
    const size_t marks = (codes.size() + 1) / 2;
    const long long advance = step * (long long)marks;
    if (draw && dc.Context()) {
        const int top = baseline - ascent + descent / 2;
        const uint32_t colour = dc.Context()->textColour();
        for (size_t i = 0; i < marks; ++i) {
            const uint16_t code =
                uint16_t(codes[2 * i] << 8 | (2 * i + 1 < codes.size() ? codes[2 * i + 1] : 0));
            const long long left = x + step * (long long)i + style.markGap;
            if (left < INT_MIN || left + size > INT_MAX)
                break;
            const int square = int(left);
            if (style.markFrame) {
                dc.FrameRect(square, top, square + size - 1, top + size - 1, colour);
                DrawMark(dc, code,
                         {square + margin, top + margin, square + margin + inner - 1,
                          top + margin + inner - 1});
            } else {
                DrawMark(dc, code, {square, top, square + size - 1, top + size - 1});
            }
        }
    }
    return quill::clampedInt(advance);
}
