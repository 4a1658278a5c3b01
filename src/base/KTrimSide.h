#pragma once

#include <cstdint>

// The ends of a string that Trim works on.
enum class KTrimSide : uint8_t { Left = 1, Right = 2, Both = 3 };
