#pragma once
// Lets a test make the library's picture blocks fail as on a full heap. The library takes them
// with the non-throwing array new, which this replaces for the whole test program: include it
// in exactly one file of a test program.
#include <cstddef>
#include <cstdint>
#include <new>

namespace celestra::testing {
inline std::size_t FailAllocationsAbove = SIZE_MAX;

// Restores normal allocation when the test ends, whichever way it ends.
struct FailingAllocation {
    explicit FailingAllocation(std::size_t above) { FailAllocationsAbove = above; }
    ~FailingAllocation() { FailAllocationsAbove = SIZE_MAX; }
};
}  // namespace celestra::testing

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (size > celestra::testing::FailAllocationsAbove) return nullptr;
    try {
        return ::operator new[](size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
