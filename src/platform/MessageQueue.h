#pragma once

#include "platform/WindowTypes.h"

#include <deque>
#include <mutex>

namespace quill {

// Posted messages and input, in arrival order. Posting is safe from any
// thread; taking is for the user-interface thread.
class MessageQueue {
public:
    void post(const Message& message);
    // Posts a mouse move, replacing the last message when that is a move of
    // the same window with the same buttons (as the system does, so that a
    // slow window is not flooded).
    void postMouseMove(const Message& message);
    // The first message; removed when remove is set. False when empty.
    bool take(Message& message, bool remove);
    // Drops every message for the window (it was destroyed).
    void discardFor(WindowHandle window);
    [[nodiscard]] bool isEmpty() const;
    // True when the queue holds nothing but one mouse move, which a following
    // move may still replace.
    [[nodiscard]] bool holdsOnlyAMouseMove() const;

private:
    mutable std::mutex mutex_;
    std::deque<Message> messages_;
};

} // namespace quill
