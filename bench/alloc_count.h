#pragma once
// Counts every heap allocation of the process, so a bench can check that the
// steady-state frames allocate nothing. Include it in one file of an executable.
// While gTracing is set every allocation prints its call stack on stderr
// (symbols through the executable's exported names; pipe through c++filt),
// which is the quickest way to find what still allocates.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <execinfo.h>
#include <unistd.h>

namespace {
std::atomic<long> gAllocations{0};
std::atomic<bool> gTracing{false};
thread_local bool tInTrace = false;

void traceAllocation(std::size_t n) {
    if (!gTracing.load(std::memory_order_relaxed) || tInTrace) return;
    tInTrace = true;
    void* frames[32];
    const int depth = backtrace(frames, 32);
    char line[64];
    const int len = std::snprintf(line, sizeof line, "---- allocation of %zu bytes\n", n);
    if (write(STDERR_FILENO, line, static_cast<size_t>(len)) < 0) {}
    backtrace_symbols_fd(frames + 1, depth - 1, STDERR_FILENO);
    tInTrace = false;
}
}  // namespace

void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    traceAllocation(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    traceAllocation(n);
    const std::size_t align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
