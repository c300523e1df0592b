#pragma once
// A program that links tests/support/CountingAllocator.cpp counts every operator new it makes
// (the nothrow forms too). Read the count before and after the code under watch.
namespace counting_allocator {
/// Heap allocations through operator new since the program started.
long long Allocations();
}  // namespace counting_allocator
