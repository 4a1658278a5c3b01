#include "SceneAllocationCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Replaces the global allocation functions of the benchmark executable so that
// it can report the heap a build uses. The usable size of each block is
// counted, which includes the allocator's rounding: what memory really costs.

namespace {

std::atomic<size_t> currentBytes{0};
std::atomic<size_t> peakBytes{0};

void* allocate(size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        return nullptr;
    const size_t now = currentBytes += malloc_usable_size(block);
    size_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return block;
}

void release(void* block) {
    if (!block)
        return;
    currentBytes -= malloc_usable_size(block);
    std::free(block);
}

} // namespace

namespace quill::bench {

HeapUse heapUse() {
    return {currentBytes.load(), peakBytes.load()};
}

void resetHeapPeak() {
    peakBytes = currentBytes.load();
}

} // namespace quill::bench

void* operator new(size_t size) {
    if (void* block = allocate(size))
        return block;
    throw std::bad_alloc();
}

void* operator new[](size_t size) {
    return operator new(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}

void operator delete(void* block) noexcept {
    release(block);
}

void operator delete[](void* block) noexcept {
    release(block);
}

void operator delete(void* block, size_t) noexcept {
    release(block);
}

void operator delete[](void* block, size_t) noexcept {
    release(block);
}
