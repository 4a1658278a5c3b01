/*
 * Array bookkeeping for KLArray: the derived class swaps or frees the block through Reallocate and
 * ReleaseBlock, and capacity_ changes only after that call succeeds, so a failed allocation leaves
 * the sizes as they were.
 */
#include "base/KLArray.h"

#include <cstdint>

void KLArrayClass::RemoveAll() {
    ReleaseBlock();
    capacity_ = 0;
    count_ = 0;
}

bool KLArrayClass::Init(int n) {
    RemoveAll();
    if (n <= 0)
        return n == 0;
    if (!Reallocate(n, 0))
        return false;
    capacity_ = n;
    return true;
}

bool KLArrayClass::Grow(int n) {
    if (n < 0)
        n = growStep_;
    if (n <= 0)
        return false;
    if (n <= capacity_ - count_)
        return true;
    if (n > INT32_MAX - capacity_)
        return false;
    // Elements past the count may have been written through Data(): keep them too.
    if (!Reallocate(capacity_ + n, capacity_))
        return false;
    capacity_ += n;
    return true;
}

int KLArrayClass::ReserveNext() {
    if (count_ >= capacity_ && !Grow(growStep_))
        return -1;
    return count_++;
}
