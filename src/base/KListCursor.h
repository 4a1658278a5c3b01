#pragma once

#include "base/KList.h"

#include <cstdint>

// What a cursor does when it runs off an end of the list.
enum class KCursorWrap : uint8_t {
    Stop = 0,       // stop at the ends
    OnceRound = 1,  // wrap, but stop after visiting Count() elements
    Endless = 2,    // wrap without end
};

// Where a cursor stands.
enum class KCursorPosition : uint8_t {
    OnElement = 0,
    PastEnd = 1,
    BeforeStart = 2,
};

// A walk over a KListClass. Steps return the stored pointer they land on, or
// null once the cursor has left the list.
class KListCursor {
public:
    explicit KListCursor(KListClass& list, KCursorWrap wrap = KCursorWrap::Stop)
        : list_(&list), wrap_(wrap) {}

    void* First();
    void* Last();
    void* Next();
    void* Prev();
    // Stands on element 1 <= index <= Count() (null otherwise, past the end).
    void* SeekTo(int index);
    // Steps to the next element, then removes (with release) the node it left.
    void* RemoveCurrent();
    // First (or Last, walking backwards) with the step count reset.
    void* Restart(bool backwards = false) { return backwards ? Last() : First(); }

    [[nodiscard]] KCursorPosition Position() const { return position_; }
    [[nodiscard]] int Index() const { return index_; }
    [[nodiscard]] int Steps() const { return steps_; }
    [[nodiscard]] KListNode* Node() const { return node_; }
    [[nodiscard]] void* Item() const { return item_; }

private:
    void* StandOn(KListNode* node, int index);
    void* LeaveList(KCursorPosition position);
    [[nodiscard]] bool Wraps() const { return wrap_ != KCursorWrap::Stop; }
    [[nodiscard]] bool RoundDone() const {
        return wrap_ == KCursorWrap::OnceRound && steps_ >= list_->Count();
    }

    KListClass* list_;
    KCursorWrap wrap_;
    KCursorPosition position_ = KCursorPosition::BeforeStart;
    int index_ = 0;
    int steps_ = 0;
    KListNode* node_ = nullptr;
    void* item_ = nullptr;
};
