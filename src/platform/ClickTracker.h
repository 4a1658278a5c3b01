#pragma once

#include "platform/Backend.h"
#include "platform/WindowTypes.h"

#include <cstdint>

namespace quill {

// Tells a double click from two single ones: the second press of the same
// button on the same window, soon enough and near enough to the first.
class ClickTracker {
public:
    // Records a press; true when it completes a double click (the pair is
    // then forgotten, so a third press starts again).
    bool press(WindowHandle window, MouseButton button, Point screenPos, uint64_t now);
    void forget() { hasPrevious_ = false; }

private:
    bool hasPrevious_ = false;
    WindowHandle window_;
    MouseButton button_ = MouseButton::Left;
    Point position_;
    uint64_t time_ = 0;
};

} // namespace quill
