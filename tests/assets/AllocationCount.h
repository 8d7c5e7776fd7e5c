#pragma once
// Counts the heap allocations (every form of operator new) that this thread makes while a count
// lives; the replaced operators in AllocationCount.cpp serve the whole test binary.
#include <cstdint>

namespace alloc_test {

class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;
    int64_t count() const { return count_; }

private:
    int64_t count_ = 0;
    AllocationCount* outer_;
};

}  // namespace alloc_test
