#pragma once

namespace tarvokan::testing {

// Heap allocations made by this thread so far, counted by the test binary's replaced operator new.
long AllocationCount();

// Counts the allocations made while it lives:
//   AllocationScope scope; RunFrame(); EXPECT_EQ(scope.Allocations(), 0);
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;

    long Allocations() const { return AllocationCount() - start_; }

private:
    long start_;
};

}  // namespace tarvokan::testing
