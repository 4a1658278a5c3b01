/*
 * Decides whether a mouse press completes a double click by comparing it with the one stored
 * earlier press: same window and button, within the double-click time, and inside a rectangle
 * centred on that press. A completed pair clears the stored press; any other press replaces it.
 */
#include "platform/ClickTracker.h"

#include "platform/SystemMetrics.h"

#include <cstdlib>

namespace quill {

bool ClickTracker::press(WindowHandle window, MouseButton button, Point screenPos, uint64_t now) {
    // The double-click rectangle is centred on the first press.
    const int halfWidth = metric::fixedValue(metric::DoubleClickWidth) / 2;
    const int halfHeight = metric::fixedValue(metric::DoubleClickHeight) / 2;
    // For example, with a double-click width of 4, halfWidth is 2, so a first press at x = 10
    // pairs with a second at x 8 to 12.
    const bool isDouble = hasPrevious_ && window == window_ && button == button_ &&
                          now - time_ <= metric::DoubleClickTimeMs &&
                          std::abs(screenPos.x - position_.x) <= halfWidth &&
                          std::abs(screenPos.y - position_.y) <= halfHeight;
    if (isDouble) {
        hasPrevious_ = false;
        return true;
    }
    hasPrevious_ = true;
    window_ = window;
    button_ = button;
    position_ = screenPos;
    time_ = now;
    return false;
}

} // namespace quill
