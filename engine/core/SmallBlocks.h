#pragma once

#include <cstddef>

namespace engine {

// Memory for the runtime's many small, short-lived pieces (objects, components and the slots
// their handles share): blocks of up to kMaxBlock bytes kept in free lists by size, per thread,
// so a scene built after another one takes the blocks the old one gave back rather than asking
// malloc thousands of times in one frame. Blocks are never handed back to the system. Under
// AddressSanitizer every block comes from the global heap instead, so a dangling object is
// still caught.
class SmallBlocks
{
public:
    static constexpr std::size_t kMaxBlock = 1024;

    static void* Allocate(std::size_t size);
    // `size` is the one the block was allocated with.
    static void Free(void* block, std::size_t size) noexcept;
};

// An allocator over SmallBlocks, for std::allocate_shared.
template <typename T> struct SmallBlockAllocator
{
    using value_type = T;
    SmallBlockAllocator() = default;
    template <typename U> SmallBlockAllocator(const SmallBlockAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(SmallBlocks::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { SmallBlocks::Free(p, n * sizeof(T)); }
    template <typename U> bool operator==(const SmallBlockAllocator<U>&) const { return true; }
};

} // namespace engine
