// MemoryUse.cpp -- the allocator's count of bytes in use and the resident set size.
#include "tests/e2e/driver/MemoryUse.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_E2E_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QM_E2E_ASAN 1
#endif

#ifdef QM_E2E_ASAN
// The sanitizer's own count of the bytes its allocator has handed out and not taken back
// (its interface header is not installed with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

size_t HeapBytes() {
#ifdef QM_E2E_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

size_t ResidentBytes() {
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    unsigned long size = 0, resident = 0;
    const int read = std::fscanf(statm, "%lu %lu", &size, &resident);
    std::fclose(statm);
    return read == 2 ? resident * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

}  // namespace

MemoryUse CurrentMemoryUse() { return {HeapBytes(), ResidentBytes()}; }

bool SanitizerCountsHeap() {
#ifdef QM_E2E_ASAN
    return true;
#else
    return false;
#endif
}
