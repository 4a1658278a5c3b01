/*
 * Keeps the table of element pointers for KArrayClass: the table is replaced when it grows while
 * the elements stay where they are, and elements are created, copied and freed only through the
 * virtual hooks.
 */
#include "base/KArray.h"

#include <algorithm>
#include <new>

bool KArrayClass::Init(int n) {
    RemoveAll();
    // n = 0 leaves an empty array and succeeds; a negative n fails, after emptying.
    if (n <= 0)
        return n == 0;
    std::unique_ptr<void*[]> table(new (std::nothrow) void*[n]());
    if (!table)
        return false;
    slots_ = std::move(table);
    capacity_ = n;
    return true;
}

void KArrayClass::RemoveAll() {
    for (int i = 0; i < capacity_; ++i) {
        if (slots_[i])
            DeleteElement(slots_[i]);
    }
    slots_.reset();
    capacity_ = 0;
    count_ = 0;
}

bool KArrayClass::Grow(int n) {
    if (n < 0)
        n = growStep_;
    // Refuses any growth whose new capacity would pass INT32_MAX.
    if (n <= 0 || n > INT32_MAX - capacity_)
        return false;
    std::unique_ptr<void*[]> table(new (std::nothrow) void*[capacity_ + n]());
    if (!table)
        return false;
    std::copy_n(slots_.get(), capacity_, table.get());
    slots_ = std::move(table);
    capacity_ += n;
    return true;
}

bool KArrayClass::SetSlot(int index, const void* source) {
    if (!slots_ || index < 1 || index > capacity_)
        return false;
    void*& slot = slots_[index - 1];
    if (!slot)
        slot = CreateElement();
    if (source && slot)
        CopyElement(slot, source);
    return true;
}

void* KArrayClass::GetSlot(int index) const {
    if (!slots_ || index < 1 || index > capacity_)
        return nullptr;
    return slots_[index - 1];
}

bool KArrayClass::AddSlot(const void* source) {
    // A failed or disabled growth is caught by the next check, leaving the count unchanged.
    if (count_ >= capacity_)
        Grow(growStep_);
    if (count_ >= capacity_)
        return false;
    ++count_;
    return SetSlot(count_, source);
}
