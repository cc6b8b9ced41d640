#pragma once

#include <cstdint>

// Bytes held on the heap by the whole program (every malloc, from any library), counted by the
// allocator wrappers of HeapCounter.cpp at their usable size, and the highest count since a reset.
namespace heap {

std::int64_t current();
std::int64_t peak();
void resetPeak(); // the peak restarts from the current count

} // namespace heap
