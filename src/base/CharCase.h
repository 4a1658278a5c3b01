#pragma once

#include "base/KChar.h"

namespace quill {

// Case mapping of one character: a-z and the Latin-1 letters (U+00E0 to
// U+00FE but the division sign, U+00C0 to U+00DE but the multiplication sign)
// in the default set, and the same values held in a Unicode set of width 2.
// Every other character is returned as it is.
KChar UpperChar(KChar ch);
KChar LowerChar(KChar ch);

} // namespace quill
