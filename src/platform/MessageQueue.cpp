/*
 * Implements the posted-message queue as a mutex-guarded deque. Posters append at the back, and
 * the user-interface thread reads from the front with take. Mouse moves are merged only with the
 * very last message, so a move queued behind any other message is never replaced.
 */
#include "platform/MessageQueue.h"

#include <algorithm>

namespace quill {

void MessageQueue::post(const Message& message) {
    std::lock_guard lock(mutex_);
    messages_.push_back(message);
}

void MessageQueue::postMouseMove(const Message& message) {
    std::lock_guard lock(mutex_);
    if (!messages_.empty()) {
        Message& last = messages_.back();
        // Comparing wParam keeps a move made with different buttons held as its own message; only
        // the position in lParam and the rest of the message are overwritten.
        if (last.id == message.id && last.window == message.window &&
            last.wParam == message.wParam) {
            last = message;
            return;
        }
    }
    messages_.push_back(message);
}

bool MessageQueue::take(Message& message, bool remove) {
    std::lock_guard lock(mutex_);
    if (messages_.empty())
        return false;
    message = messages_.front();
    // A peek (remove false) leaves the message at the front, so the next take returns it again.
    if (remove)
        messages_.pop_front();
    return true;
}

void MessageQueue::discardFor(WindowHandle window) {
    std::lock_guard lock(mutex_);
    std::erase_if(messages_, [window](const Message& m) { return m.window == window; });
}

bool MessageQueue::holdsOnlyAMouseMove() const {
    std::lock_guard lock(mutex_);
    return messages_.size() == 1 && messages_.front().id == msg::MouseMove;
}

bool MessageQueue::isEmpty() const {
    std::lock_guard lock(mutex_);
    return messages_.empty();
}

} // namespace quill
