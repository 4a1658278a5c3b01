#pragma once

#include <cstddef>

namespace quill::bench {

// Heap use of the benchmark process, as seen through operator new/delete
// (which every container of ours allocates through).
struct HeapUse {
    size_t current = 0;
    size_t peak = 0;
};

HeapUse heapUse();
// Starts a new peak from the current use.
void resetHeapPeak();

} // namespace quill::bench
