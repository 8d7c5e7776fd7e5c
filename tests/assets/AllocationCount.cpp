/*
 * Replaces the global allocation operators so that a test can count the heap allocations of its
 * own thread. The allocating operators go through Allocate or AllocateAligned, which add one to
 * the innermost live count before calling the C allocator. Counts nest as a stack: a new one takes
 * over, and its destructor hands back to the outer one, so they must end in reverse order on the
 * thread that made them.
 */
#include "AllocationCount.h"

#include <cstdlib>
#include <new>

// The replaced operators pair malloc (or aligned_alloc) with free throughout; GCC cannot see that
// once they are inlined into callers in this file.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace alloc_test {
namespace {
thread_local AllocationCount* current = nullptr;
// Null while nothing counts, so allocations outside a count cost only this check.
thread_local int64_t* counter = nullptr;

void Note() {
    if (counter) ++*counter;
}

void* Allocate(std::size_t size) {
    Note();
    // malloc(0) may return null, which operator new would take for a failure, so a zero size asks
    // for one byte.
    return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Note();
    // Size 20 at alignment 16 becomes (20 + 15) / 16 * 16 = 32, and size zero becomes 16.
    const auto a = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment.
    return std::aligned_alloc(a, ((size ? size : 1) + a - 1) / a * a);
}
}  // namespace

AllocationCount::AllocationCount() : outer_(current) {
    current = this;
    counter = &count_;
}

AllocationCount::~AllocationCount() {
    // What the inner count saw is not added to the outer one.
    current = outer_;
    counter = outer_ ? &outer_->count_ : nullptr;
}

}  // namespace alloc_test

void* operator new(std::size_t size) {
    if (void* p = alloc_test::Allocate(size)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array allocation is counted once.
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return alloc_test::Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return alloc_test::Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = alloc_test::AllocateAligned(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return alloc_test::AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return alloc_test::AllocateAligned(size, align);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
