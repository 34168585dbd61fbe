// MemoryUse.h -- how much memory the process holds right now.
#pragma once

#include <cstddef>

struct MemoryUse {
    size_t heapBytes = 0;      // allocated and not yet freed (the sanitizer's count under it)
    size_t residentBytes = 0;  // resident set of the process
};

MemoryUse CurrentMemoryUse();

// Whether the sanitizer's allocator counts the heap. Its quarantine holds freed blocks
// back, so the resident set then grows by design and says nothing about leaks.
bool SanitizerCountsHeap();
