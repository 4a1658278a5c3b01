// The display-list interpreter: reads an object's command stream and calls
// the primitives. Indices in operands are 1-based; the primitives take them
// 0-based and ignore indices that name nothing.
#include "raster/DisplayListCommand.h"
#include "raster/KRenderer.h"
#include "scene/KObject3D.h"

#include "base/KArray.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

namespace dl = quill::displaylist;

constexpr uint32_t kMarkerFlag = 0x80;

// A 1-based index as a 0-based one; indices below 1 become -1, which names
// nothing.
int zeroBased(int32_t index) {
    return index >= 1 ? index - 1 : -1;
}

// Whether a grid of columns x rows vertices from `first` (1-based) lies
// within an array of `available` entries.
bool gridFits(int32_t columns, int32_t rows, int32_t first, size_t available) {
    return columns >= 2 && rows >= 2 && first >= 1 &&
           int64_t(first) - 1 + int64_t(columns) * int64_t(rows) <= int64_t(available);
}

} // namespace

void KRenderer::RunDisplayList(const KObject3D* object) {
    if (!ready_ || !object)
        return;
    RunCommands(*object);
}

void KRenderer::RunCommands(const KObject3D& object) {
    material_ = object.material;
    dl::MaterialState material{material_, false};
    if (object.commandCount < 1)
        return;
    const std::span<const int32_t> words = object.commands.Items();
    quill::DisplayListReader reader(words);
    dl::Command command;
    for (int64_t executed = 1; !reader.AtEnd(); ++executed) {
        const dl::ReadResult result =
            dl::readCommand(reader, words, object.material, material, command);
        if (result == dl::ReadResult::End)
            return;
        if (result == dl::ReadResult::Command) {
            if (!ExecuteCommand(object, command))
                return;
        } else if (command.code == dl::kBoxTest && BoxIsOutOfSight(command.operand[1])) {
            // Only forward jumps: a stream cannot loop on itself.
            const int64_t target = int64_t(command.operand[0]) - 1;
            if (target <= int64_t(reader.Position()))
                return;
            reader.MoveTo(size_t(std::min<int64_t>(target, int64_t(words.size()))));
        }
        if (executed >= object.commandCount)
            return;
    }
}

bool KRenderer::ExecuteCommand(const KObject3D& object, const dl::Command& command) {
    const auto& o = command.operand;
    if (command.code != dl::kVolumeBox)
        FlushVolumeBoxes();
    switch (command.code) {
    case dl::kPoint:
        DrawVertexPoint(zeroBased(o[0]));
        break;
    case dl::kLine:
        DrawLine(zeroBased(o[0]), zeroBased(o[1]));
        break;
    case dl::kTriangle:
        DrawFlatTriangle(zeroBased(o[0]), zeroBased(o[1]), zeroBased(o[2]));
        break;
    case dl::kQuadrilateral:
        DrawQuadrilateral(zeroBased(o[0]), zeroBased(o[1]), zeroBased(o[2]), zeroBased(o[3]));
        break;
    case dl::kLitPoint:
        if (zeroBased(o[1]) >= 0)
            DrawVertexPoint(zeroBased(o[0]), zeroBased(o[1]));
        break;
    case dl::kFan:
        for (size_t i = 1; o[0] >= 3 && i + 1 < command.fan.size(); ++i)
            DrawFlatTriangle(zeroBased(command.fan[0]), zeroBased(command.fan[i]),
                             zeroBased(command.fan[i + 1]));
        break;
    case dl::kGrid:
    case dl::kColouredGrid:
    case dl::kShadedGrid:
        DrawGrid(object, command);
        break;
    case dl::kShadedTriangle:
        DrawSmoothTriangle(zeroBased(o[0]), zeroBased(o[1]), zeroBased(o[2]), zeroBased(o[3]),
                           zeroBased(o[4]), zeroBased(o[5]));
        break;
    case dl::kPoints:
        if (o[0] >= 1 && o[1] >= 1 && int64_t(o[1]) - 1 + o[0] <= int64_t(transformed_.size()))
            for (int32_t i = 0; i < o[0]; ++i)
                DrawVertexPoint(o[1] - 1 + i);
        break;
    case dl::kSphere: {
        // A translucent sphere is blended twice over what lies behind it.
        const int passes = material_.translucency != 0 ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass)
            DrawSphere(zeroBased(o[0]), zeroBased(o[1]), zeroBased(o[2]));
        break;
    }
    case dl::kColouredPoints:
        if (object.colours)
            DrawColouredPoints(*object.colours, o[0], o[2], o[4]);
        break;
    case dl::kVolumeBox: {
        std::array<int, 8> corners{};
        for (size_t i = 0; i < 8; ++i)
            corners[i] = zeroBased(o[4 + i]);
        DrawVolumeBox(zeroBased(o[0]), zeroBased(o[1]), zeroBased(o[2]), zeroBased(o[3]), corners,
                      o[12], o[13]);
        break;
    }
    case dl::kLabel:
        if (object.labels && o[4] >= 1 && o[4] <= object.labels->Count())
            if (const KStr* text = object.labels->Get(o[4]))
                DrawLabel(zeroBased(o[0]), *text, o[1], o[2], o[3]);
        break;
    case dl::kEllipsoid:
    case dl::kTexturedTriangle:
    case dl::kTexturedShadedTriangle:
    case dl::kEnvironmentTriangle:
    case dl::kTexturedEnvironmentTriangle:
        // Ellipsoids and textured triangles: no command of this system makes
        // them and no texture exists; their operands are passed over.
        break;
    default:
        return false;
    }
    return true;
}

// Grids: vertex (row r, column k) is first + r x columns + k; each cell is
// two triangles, optionally outlined.
void KRenderer::DrawGrid(const KObject3D& object, const dl::Command& command) {
    const auto& o = command.operand;
    const int32_t columns = o[0];
    const int32_t rows = o[1];
    const int32_t first = o[2];
    if (!gridFits(columns, rows, first, transformed_.size()))
        return;
    const bool shaded = command.code == dl::kShadedGrid;
    const bool coloured = command.code == dl::kColouredGrid;
    // Coloured grids need the per-point colour array, which no object of this
    // system has.
    if (coloured && !object.colours)
        return;
    if (shaded && !gridFits(columns, rows, o[3], normals_.size()))
        return;
    for (int32_t r = 0; r + 1 < rows; ++r) {
        for (int32_t k = 0; k + 1 < columns; ++k) {
            const int offset = r * columns + k;
            const int tk = first - 1 + offset;
            const int uk = tk + columns;
            if (coloured) {
                if (const uint32_t* colour = object.colours->Get(o[3] + offset))
                    material_.colour = *colour;
            }
            if (command.word & dl::kCellOutlines) {
                DrawLine(tk, tk + 1);
                DrawLine(tk + 1, uk + 1);
                DrawLine(uk + 1, uk);
                DrawLine(uk, tk);
            }
            if (shaded) {
                const int nk = o[3] - 1 + offset;
                const int nu = nk + columns;
                DrawSmoothTriangle(tk + 1, tk, uk, nk + 1, nk, nu);
                DrawSmoothTriangle(uk, uk + 1, tk + 1, nu, nu + 1, nk + 1);
            } else {
                DrawFlatTriangle(tk + 1, tk, uk);
                DrawFlatTriangle(uk, uk + 1, tk + 1);
            }
        }
    }
}

// Filled modes draw two triangles (one when the fourth corner lies on the
// first); wire frame and filled-with-edges draw the four sides.
void KRenderer::DrawQuadrilateral(int a, int b, int c, int d) {
    if (fillMode_ != kWireFrame) {
        DrawFlatTriangle(a, b, c);
        bool fourthOnFirst = false;
        if (HasVertex(a) && HasVertex(d)) {
            const KVector4& sa = transformed_[size_t(a)].screen;
            const KVector4& sd = transformed_[size_t(d)].screen;
            fourthOnFirst = sa.x == sd.x && sa.y == sd.y && sa.z == sd.z;
        }
        if (!fourthOnFirst)
            DrawFlatTriangle(a, c, d);
    }
    if (fillMode_ == kWireFrame || fillMode_ == kFilledWithEdges) {
        DrawLine(a, b);
        DrawLine(b, c);
        DrawLine(c, d);
        DrawLine(d, a);
    }
}

// Points each in the next colour word of the object's colour array and, in
// mode 1, with the word after it as marker level.
void KRenderer::DrawColouredPoints(const KLArray<uint32_t>& colours, int32_t mode, int32_t first,
                                   int32_t count) {
    if (first < 1 || count < 1 || int64_t(first) - 1 + count > int64_t(transformed_.size()))
        return;
    int next = 1;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t* colour = colours.Get(next++);
        if (!colour)
            return;
        int32_t level = pointParam_;
        if (mode == 1) {
            const uint32_t* param = colours.Get(next++);
            if (!param)
                return;
            level = int32_t(*param);
        }
        SetPointColour(*colour, level);
        const KVector4& s = transformed_[size_t(first - 1 + i)].screen;
        DrawPointAt(s.x, s.y, s.z);
    }
}

// The eight vertices from `first` on bound a box; it is out of sight when
// their screen rectangle misses the viewport or all lie behind the eye.
// A box naming vertices the object lacks is not tested (drawing goes on).
bool KRenderer::BoxIsOutOfSight(int32_t first) const {
    if (first < 1 || int64_t(first) - 1 + 8 > int64_t(transformed_.size()))
        return false;
    const KVector4& s0 = transformed_[size_t(first - 1)].screen;
    float xMin = s0.x, xMax = s0.x, yMin = s0.y, yMax = s0.y;
    bool allBehind = true;
    for (int i = 0; i < 8; ++i) {
        const KVector4& s = transformed_[size_t(first - 1 + i)].screen;
        xMin = std::min(xMin, s.x);
        xMax = std::max(xMax, s.x);
        yMin = std::min(yMin, s.y);
        yMax = std::max(yMax, s.y);
        allBehind = allBehind && s.z < kNearZ;
    }
    return allBehind || xMax < clipXMin_ || xMin > clipXMax_ || yMax < clipYMin_ ||
           yMin > clipYMax_;
}

// Whether every fragment the object can produce follows the opaque rule
// (drawn and stored when nothing nearer is stored): no translucent sphere or
// flat triangle, no volume box, no marker, no jump. Frames made only of such
// objects are drawn front to back. Only the words that decide it are read:
// each block's flags and translucency.
bool KRenderer::IsOpaqueOnly(const KObject3D& object) const {
    const std::span<const int32_t> words = object.commands.Items();
    uint32_t flags = object.material.flags;
    int32_t translucency = object.material.translucency;
    bool fromBlock = false;
    size_t p = 0;
    for (int64_t executed = 1; p < words.size() && executed <= object.commandCount; ++executed) {
        const int32_t word = words[p++];
        const int code = word & dl::kCodeMask;
        const int operands = dl::operandCount(code);
        if (operands < 0)
            return true; // the list ends here
        if (code == dl::kBoxTest)
            return false;
        if (code == dl::kNoOperation)
            continue;
        // The same material rules as the interpreter: a block changes the
        // words it holds, for its command only.
        if (word & dl::kMaterialBlock) {
            if (p >= words.size())
                return true;
            flags = uint32_t(words[p]);
            const size_t length = dl::materialBlockLength(flags);
            if (length >= 9 && p + 3 < words.size())
                translucency = words[p + 3];
            p += length;
            fromBlock = true;
        } else if (fromBlock) {
            flags = object.material.flags;
            translucency = object.material.translucency;
            fromBlock = false;
        }
        if (code == dl::kFan && p < words.size())
            p += words[p] < 3 ? 2 : size_t(std::max(words[p], 0));
        p += size_t(operands);
        if (flags & kMarkerFlag)
            return false;
        switch (code) {
        case dl::kVolumeBox:
        case dl::kColouredGrid:
        case dl::kColouredPoints:
            return false;
        case dl::kSphere:
        case dl::kTriangle:
        case dl::kQuadrilateral:
        case dl::kFan:
        case dl::kGrid:
            if (translucency != 0)
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}
