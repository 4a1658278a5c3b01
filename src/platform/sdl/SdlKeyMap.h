#pragma once

#include <cstdint>

namespace quill {

// The virtual key of an SDL keycode (0 for keys the program does not know).
// Both shift, control and alt keys give the one generic code.
int virtualKeyFromSdlKeycode(int32_t keycode);

} // namespace quill
