#include "base/KMem.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// The smallest multiple of the grow step strictly above `bytes`, or -1 when
// that does not fit an int together with the spare bytes.
int BlockCapacityFor(int bytes) {
    if (bytes < 0 || bytes > INT_MAX - KMem::kGrowStep - KMem::kSpareBytes)
        return -1;
    return (bytes / KMem::kGrowStep + 1) * KMem::kGrowStep;
}

} // namespace

int KMem::Reserve(int bytes, KReserve how) { return Grow(bytes, how, 0); }

int KMem::Grow(int bytes, KReserve how, int unzeroed) {
    if (!IsOwned() || bytes <= capacity_)
        return capacity_;
    const int capacity = BlockCapacityFor(bytes);
    if (capacity < 0)
        return capacity_;
    std::unique_ptr<uint8_t[], FreeBlock> block(
        static_cast<uint8_t*>(std::malloc(size_t(capacity) + kSpareBytes)));
    if (!block)
        return capacity_;
    if (how == KReserve::Keep && length_ > 0)
        std::memcpy(block.get(), data_, size_t(length_));
    else
        length_ = 0;
    // Everything behind the content starts as zeros, but for bytes the
    // caller writes at once.
    const int zeroFrom = length_ + std::min(std::max(unzeroed, 0), capacity - length_);
    std::memset(block.get() + zeroFrom, 0, size_t(capacity - zeroFrom) + kSpareBytes);
    block_ = std::move(block);
    data_ = block_.get();
    capacity_ = capacity;
    return capacity_;
}

int KMem::Room(int wanted) {
    if (IsReadOnly() || wanted <= 0)
        return 0;
    const int left = capacity_ - length_;
    if (wanted <= left)
        return wanted;
    if (!IsOwned())
        return left;
    // Growing by half the capacity at least keeps a long run of appends
    // linear; a first block still gets the exact step-of-32 size.
    const int64_t needed = int64_t(length_) + wanted;
    const int64_t grown = capacity_ > 0 ? int64_t(capacity_) + capacity_ / 2 : 0;
    const int64_t request = needed > grown ? needed : grown;
    if (request > INT_MAX)
        return left;
    if (Grow(int(request), KReserve::Keep, wanted) < needed && request > needed)
        Grow(int(needed), KReserve::Keep, wanted); // the generous block failed; try the exact one
    const int now = capacity_ - length_;
    return wanted <= now ? wanted : now;
}

void KMem::FreeBlock::operator()(uint8_t* block) const { std::free(block); }

void KMem::Free() {
    if (!IsOwned())
        return;
    block_.reset();
    data_ = nullptr;
    capacity_ = 0;
    length_ = 0;
}

bool KMem::SetLength(int bytes) {
    if (IsReadOnly() || bytes < 0 || bytes > capacity_)
        return false;
    length_ = bytes;
    return true;
}

void KMem::BecomeView(const uint8_t* bytes, int length) {
    block_.reset();
    // A view is never written through: every writing path checks ReadOnly.
    data_ = const_cast<uint8_t*>(bytes);
    capacity_ = length;
    length_ = length;
    flags_ = ReadOnly | External;
}

void KMem::BecomeFixed(uint8_t* buffer, int capacity) {
    block_.reset();
    data_ = buffer;
    capacity_ = buffer ? capacity : 0;
    length_ = 0;
    flags_ = External;
}

void KMem::BecomeOwned() {
    block_.reset();
    data_ = nullptr;
    capacity_ = 0;
    length_ = 0;
    flags_ = Owned;
}

void KMem::TakeBlock(KMem& other) {
    block_ = std::move(other.block_);
    data_ = other.data_;
    capacity_ = other.capacity_;
    length_ = other.length_;
    flags_ = Owned;
    other.data_ = nullptr;
    other.capacity_ = 0;
    other.length_ = 0;
    other.flags_ = Owned;
}
