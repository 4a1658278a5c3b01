#pragma once

#include <cstdint>

namespace quill {

// The pointer shapes the program shows. The hands are drawn by the program
// itself; the others are the system's.
enum class CursorShape : uint8_t {
    Arrow,
    SizeNorthEastSouthWest,
    SizeNorthWestSouthEast,
    HandOpen,
    HandGrasp,
    HandPoint,
};

} // namespace quill
