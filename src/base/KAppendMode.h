#pragma once

#include <cstdint>

// Whether a string operation adds to the target or replaces its content
// (Assign empties the target first).
enum class KAppendMode : uint8_t { Assign, Append };
