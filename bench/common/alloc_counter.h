#pragma once
// Counts heap allocations made by the whole process, so a benchmark can show that a warm frame
// allocates nothing. Include this header in exactly one file of a benchmark binary with
// WRIGGLE_COUNT_ALLOCATIONS_DEFINE defined before it; other files include it plainly.

#include <atomic>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long long> g_allocations{0};
inline long long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
// Those made by the calling thread alone (a frame's own, without a worker thread's).
inline thread_local long long t_allocations = 0;
inline long long ThreadAllocations() { return t_allocations; }
// While on, every allocation also writes its call stack (raw addresses: `addr2line -f -C -e
// BINARY` names them) to stderr, so a benchmark can say where a warm frame allocates.
inline std::atomic<bool> g_traceAllocations{false};
inline void TraceAllocations(bool on) { g_traceAllocations.store(on, std::memory_order_relaxed); }
}  // namespace bench

#ifdef WRIGGLE_COUNT_ALLOCATIONS_DEFINE
#include <execinfo.h>
#include <unistd.h>

namespace bench {
inline void CountAllocation(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
    if (!g_traceAllocations.load(std::memory_order_relaxed)) return;
    static thread_local bool inside = false;  // backtrace() may allocate itself
    if (inside) return;
    inside = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    char line[64];
    const int len = std::snprintf(line, sizeof line, "allocation of %zu bytes:\n", size);
    if (len > 0) (void)!write(2, line, static_cast<std::size_t>(len));
    backtrace_symbols_fd(frames, n, 2);
    inside = false;
}
}  // namespace bench

// GCC cannot see that these replacements pair malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    bench::CountAllocation(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    bench::CountAllocation(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif
