// CountingNew.cpp -- the global operator new replaced by one that counts its calls.
// Kept out of the bench support library so that only the programs that report
// allocations pay for the count.
#include "bench/support/AllocationCount.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> gAllocations{0};

}  // namespace

uint64_t AllocationCount() { return gAllocations.load(); }

void* operator new(size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
