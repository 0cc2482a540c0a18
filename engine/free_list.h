#pragma once
// Small blocks kept on free lists by size (up to 4 KiB) instead of going back to
// the heap: coroutine frames, life tokens, material instances and particle lists
// come from here, so what steady play makes and frees again costs no allocation.
// Frame thread only.
#include <cstddef>

namespace eng::detail {

void* allocateFrame(std::size_t bytes);
void freeFrame(void* frame, std::size_t bytes) noexcept;

template <class U>
struct FreeListAllocator {
    using value_type = U;
    FreeListAllocator() = default;
    template <class V>
    FreeListAllocator(const FreeListAllocator<V>&) {}
    U* allocate(std::size_t n) { return static_cast<U*>(allocateFrame(n * sizeof(U))); }
    void deallocate(U* p, std::size_t n) noexcept { freeFrame(p, n * sizeof(U)); }
    friend bool operator==(const FreeListAllocator&, const FreeListAllocator&) { return true; }
};

}  // namespace eng::detail
