#pragma once

#include "raster/DisplayListReader.h"
#include "scene/KColor3.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The command codes of an object's display list and how they are read.
namespace quill::displaylist {

enum Code : int {
    kPoint = 1,
    kLine = 2,
    kTriangle = 3,
    kQuadrilateral = 4,
    kLitPoint = 5,
    kFan = 7,
    kGrid = 8,
    kColouredGrid = 9,
    kShadedTriangle = 10,
    kShadedGrid = 11,
    kPoints = 12,
    kSphere = 14,
    kColouredPoints = 15,
    kEllipsoid = 16,
    kTexturedTriangle = 17,
    kTexturedShadedTriangle = 18,
    kEnvironmentTriangle = 19,
    kTexturedEnvironmentTriangle = 20,
    kVolumeBox = 31,
    kLabel = 50,
    kBoxTest = 200,
    kNoOperation = 201,
};

inline constexpr int32_t kCodeMask = 0xFF;
inline constexpr int32_t kCellOutlines = 0x200;
inline constexpr int32_t kMaterialBlock = 0x400;
inline constexpr size_t kMaxOperands = 14;

// Operand words of each code; -1 for codes that end the list. The fan (7)
// has one word here, its count n; its n indices follow (or two words when
// n < 3).
[[nodiscard]] int operandCount(int code);

// One command as read from the stream: its word, its operands and, for a
// fan, the indices.
struct Command {
    int32_t word = 0;
    int code = 0;
    std::array<int32_t, kMaxOperands> operand{};
    std::span<const int32_t> fan;
};

// The state the interpreter carries from command to command: the current
// material (the caller's) and whether it came from a block.
struct MaterialState {
    KColor3& current;
    bool fromBlock = false;
};

// Words of the material block that follows a command word, from the
// block's first word (its flags): 2 for a table reference, 3 for the plain
// form, 9 plus the coefficients for the full record.
[[nodiscard]] size_t materialBlockLength(uint32_t flags);

// What reading one command gave.
enum class ReadResult {
    Command, // a command to execute (or to look at)
    Skip,    // a box test or no-operation: nothing to execute
    End,     // the list ends here: unknown code or missing words
};

// Reads the next command: its material block (or the return to the object's
// own material), then its operands. The box test's operands are read but its
// jump is the caller's business.
[[nodiscard]] ReadResult readCommand(DisplayListReader& reader, std::span<const int32_t> words,
                                     const KColor3& objectMaterial, MaterialState& material,
                                     Command& command);

} // namespace quill::displaylist
