/*
 * Routes the replaced forms of operator new through helpers that bump a counter and then take
 * memory from the C heap, while the delete forms return it with free and leave the counter alone.
 * The count therefore only grows: it tells how many allocations a thread has asked for, not how
 * many blocks are live. A caller compares two readings of AllocationCount taken on the same
 * thread.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// The test binary's global allocation functions: plain malloc and free, plus a per-thread count, so
// a test can prove a frame does not allocate. Only this file replaces them.
namespace {

// One counter per thread, so work on other threads never shows up in a reading and the increment
// needs no lock.
thread_local long allocationCount = 0;

void* CountedAllocate(std::size_t size) {
    ++allocationCount;
    // malloc(0) may return null, which would look like a failure here; asking for one byte gives
    // an empty new the non-null pointer it must return.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void* CountedAllocate(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocationCount;
    return std::malloc(size == 0 ? 1 : size);
}

void* CountedAllocateAligned(std::size_t size, std::align_val_t alignment) {
    ++allocationCount;
    // Size 20 at alignment 16 rounds to (20 + 15) / 16 * 16 = 32; size 0 stays 0 and is raised to
    // one whole alignment in the call.
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return memory;
    throw std::bad_alloc();
}

}  // namespace

namespace tarvokan::testing {

long AllocationCount() { return allocationCount; }

}  // namespace tarvokan::testing

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept { return CountedAllocate(size, tag); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return CountedAllocate(size, tag); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void* operator new(std::size_t size, std::align_val_t alignment) { return CountedAllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return CountedAllocateAligned(size, alignment); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
