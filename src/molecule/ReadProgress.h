#pragma once

namespace quill {

// Where a long file read reports how far it has come, and lets the user
// interface breathe: the main window implements it. The codes are those of
// the progress notification: 0-100 percent, and the two below.
class ReadProgress {
public:
    static constexpr int kBegin = 201;
    static constexpr int kEnd = 202;

    virtual ~ReadProgress() = default;

    // One progress code: kBegin, a percentage (which may exceed 100), kEnd.
    virtual void sendProgress(int code) = 0;
    // Handles the window messages that are waiting, so that the window stays
    // responsive during a long read.
    virtual void processWaitingMessages() = 0;
};

} // namespace quill
