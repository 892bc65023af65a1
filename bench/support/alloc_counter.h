#pragma once
// Counts the heap allocations of a whole benchmark binary by replacing the global
// operator new. Replacement functions cannot be inline, so include this header in
// exactly one source file of a binary. Read the count before and after the work.
//
// Every plain, array and nothrow form is replaced together: a form left to the
// library (std::stable_sort's nothrow buffer, say) would be freed by ours, which the
// sanitizer build reports as a mismatch. Aligned forms stay paired in the library.
#include <atomic>
#include <cstdlib>
#include <new>

namespace hw::bench {

inline std::atomic<long> g_allocations{0};

inline long AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

// Called on every counted allocation when set (a benchmark can print where they come from).
inline void (*g_onAllocation)() = nullptr;

inline void* CountedAlloc(std::size_t n) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (g_onAllocation) g_onAllocation();
  return std::malloc(n ? n : 1);
}

}  // namespace hw::bench

// GCC pairs the malloc above with these frees wrongly and warns (a false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (void* p = hw::bench::CountedAlloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = hw::bench::CountedAlloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return hw::bench::CountedAlloc(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return hw::bench::CountedAlloc(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
