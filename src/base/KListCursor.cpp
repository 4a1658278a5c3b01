/*
 * Cursor moves over a KListClass: StandOn records node, index and item and counts a step, while
 * LeaveList parks the cursor off the list with all three cleared. First, Last and SeekTo reset the
 * step count that OnceRound compares with Count().
 */
#include "base/KListCursor.h"

void* KListCursor::StandOn(KListNode* node, int index) {
    if (!node)
        return LeaveList(KCursorPosition::PastEnd);
    position_ = KCursorPosition::OnElement;
    node_ = node;
    index_ = index;
    item_ = node->item;
    ++steps_;
    return item_;
}

void* KListCursor::LeaveList(KCursorPosition position) {
    position_ = position;
    node_ = nullptr;
    item_ = nullptr;
    index_ = 0;
    return nullptr;
}

void* KListCursor::First() {
    steps_ = 0;
    return StandOn(list_->Head(), 1);
}

void* KListCursor::Last() {
    steps_ = 0;
    return StandOn(list_->Tail(), list_->Count());
}

void* KListCursor::SeekTo(int index) {
    steps_ = 0;
    return StandOn(list_->FindNode(index), index);
}

void* KListCursor::Next() {
    switch (position_) {
    case KCursorPosition::BeforeStart:
        return First();
    case KCursorPosition::PastEnd:
        return nullptr;
    case KCursorPosition::OnElement:
        break;
    }
    // With OnceRound and 3 elements, First and two Next calls reach 3 steps, so the fourth step
    // leaves the list instead of wrapping.
    if (RoundDone())
        return LeaveList(KCursorPosition::PastEnd);
    if (node_->next)
        return StandOn(node_->next, index_ + 1);
    if (Wraps())
        return StandOn(list_->Head(), 1);
    return LeaveList(KCursorPosition::PastEnd);
}

void* KListCursor::Prev() {
    switch (position_) {
    case KCursorPosition::PastEnd:
        return Last();
    case KCursorPosition::BeforeStart:
        return nullptr;
    case KCursorPosition::OnElement:
        break;
    }
    if (RoundDone())
        return LeaveList(KCursorPosition::BeforeStart);
    if (node_->prev)
        return StandOn(node_->prev, index_ - 1);
    if (Wraps())
        return StandOn(list_->Tail(), list_->Count());
    return LeaveList(KCursorPosition::BeforeStart);
}

void* KListCursor::RemoveCurrent() {
    if (position_ != KCursorPosition::OnElement)
        return nullptr;
    KListNode* leaving = node_;
    const int leavingIndex = index_;
    // The cursor steps on before the removal so it never rests on a freed node; this step also
    // counts toward OnceRound.
    void* next = Next();
    list_->RemoveNode(leaving, KRelease::Release);
    // The elements behind the removed one moved up by one position.
    if (position_ == KCursorPosition::OnElement && index_ > leavingIndex)
        --index_;
    // This happens when wrapping returns to the same node, as in a one-element list that wraps
    // endlessly; that node has just been freed.
    if (node_ == leaving)
        return LeaveList(KCursorPosition::PastEnd);
    return next;
}
