// AllocationCount.h -- the number of heap allocations a benchmark program has made.
//
// Only programs built with bench/support/counting/CountingNew.cpp count (it replaces the
// global operator new); bench/CMakeLists.txt names them.
#pragma once

#include <cstdint>

// Every call of the global operator new so far, in any thread.
uint64_t AllocationCount();
