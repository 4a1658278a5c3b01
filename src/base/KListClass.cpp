/*
 * Node management for KListClass: insertions go through InsertBefore and unlinking through Unlink,
 * which keep head_, tail_ and the links consistent; InsertBefore adjusts count_ itself, while
 * Unlink leaves it to RemoveNode, so MoveToTail can relink without changing the count.
 */
#include "base/KList.h"

#include <new>

KListClass::~KListClass() {
    KListNode* node = head_;
    while (node) {
        KListNode* next = node->next;
        delete node;
        node = next;
    }
}

KListNode* KListClass::AddTail(void* item, KNullItems nulls) {
    return InsertBefore(nullptr, item, nulls);
}

KListNode* KListClass::InsertBefore(KListNode* before, void* item, KNullItems nulls) {
    if (!item && nulls == KNullItems::Refuse)
        return nullptr;
    // next is set to before here, which for an append is null and makes the node the new tail.
    auto* node = new (std::nothrow) KListNode{item, before, nullptr};
    if (!node)
        return nullptr;
    if (before) {
        node->prev = before->prev;
        before->prev = node;
    } else {
        node->prev = tail_;
        tail_ = node;
    }
    if (node->prev)
        node->prev->next = node;
    else
        head_ = node;
    ++count_;
    return node;
}

KListNode* KListClass::InsertAt(int index, void* item, KNullItems nulls) {
    if (index > count_)
        return InsertBefore(nullptr, item, nulls);
    // An index of 0 or below also appends, since FindNode gives null for it; with 3 elements,
    // InsertAt(2) links before the old element 2.
    return InsertBefore(FindNode(index), item, nulls);
}

KListNode* KListClass::AddOrdered(void* item, KNullItems nulls) {
    int sign = 0;
    if (order_ == KListOrder::Ascending)
        sign = -1;
    else if (order_ == KListOrder::Descending)
        sign = 1;
    // Ascending inserts before the first node the item compares below, Descending before the first
    // it compares above; equal items never match, so they go behind their equals. Ascending
    // 1,3,3,5 plus 3 compares with 1, 3, 3, then 5 and lands before 5.
    if (sign != 0) {
        for (KListNode* node = head_; node; node = node->next) {
            const int comparison = CompareItems(item, node->item);
            if ((sign < 0 && comparison < 0) || (sign > 0 && comparison > 0))
                return InsertBefore(node, item, nulls);
        }
    }
    return InsertBefore(nullptr, item, nulls);
}

KListNode* KListClass::FindNode(int index) const {
    if (index < 1 || index > count_)
        return nullptr;
    // Integer half: with 5 elements, index 1 walks from the head and index 4 from the tail.
    if (index < count_ / 2) {
        KListNode* node = head_;
        for (int i = 1; i < index; ++i)
            node = node->next;
        return node;
    }
    KListNode* node = tail_;
    for (int i = count_; i > index; --i)
        node = node->prev;
    return node;
}

bool KListClass::GetAt(int index, void*& item) const {
    const KListNode* node = FindNode(index);
    if (!node)
        return false;
    item = node->item;
    return true;
}

int KListClass::IndexOf(const void* item) const {
    int index = 1;
    for (const KListNode* node = head_; node; node = node->next, ++index) {
        if (node->item == item)
            return index;
    }
    return 0;
}

KListNode* KListClass::NodeOf(const void* item) const {
    for (KListNode* node = head_; node; node = node->next) {
        if (node->item == item)
            return node;
    }
    return nullptr;
}

void KListClass::Unlink(KListNode* node) {
    if (node->prev)
        node->prev->next = node->next;
    else
        head_ = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        tail_ = node->prev;
    node->next = nullptr;
    node->prev = nullptr;
}

bool KListClass::RemoveNode(KListNode* node, KRelease release) {
    if (!node)
        return false;
    Unlink(node);
    --count_;
    // The stored pointer is read before the node is freed, and it is released only once the list
    // is consistent again.
    void* item = node->item;
    delete node;
    if (release == KRelease::Release)
        ReleaseItem(item);
    return true;
}

KListNode* KListClass::MoveToTail(const void* item) {
    KListNode* node = NodeOf(item);
    if (!node || node == tail_)
        return node;
    Unlink(node);
    // tail_ is not null here: node was not the tail, so another node remains after Unlink.
    node->prev = tail_;
    tail_->next = node;
    tail_ = node;
    return node;
}

void KListClass::RemoveAll() {
    while (head_)
        RemoveNode(head_, KRelease::Release);
}
