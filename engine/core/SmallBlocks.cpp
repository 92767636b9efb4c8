#include "engine/core/SmallBlocks.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TUMBLA_SMALL_BLOCKS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TUMBLA_SMALL_BLOCKS_FROM_HEAP 1
#endif
#endif

namespace engine {

#ifdef TUMBLA_SMALL_BLOCKS_FROM_HEAP

void* SmallBlocks::Allocate(std::size_t size)
{
    return ::operator new(size);
}

void SmallBlocks::Free(void* block, std::size_t) noexcept
{
    ::operator delete(block);
}

#else

namespace {

constexpr std::size_t kGrain = alignof(std::max_align_t);
constexpr std::size_t kChunk = 64 * 1024;

struct FreeBlock
{
    FreeBlock* next;
};

// One size of block: the blocks given back, and the rest of the chunk being cut.
struct SizeClass
{
    FreeBlock* free;
    char* next;
    char* end;
};

// Plain data, so nothing is torn down at exit while static objects may still free blocks.
thread_local SizeClass tClasses[SmallBlocks::kMaxBlock / kGrain + 1];

std::size_t ClassOf(std::size_t size)
{
    return (size + kGrain - 1) / kGrain;
}

} // namespace

void* SmallBlocks::Allocate(std::size_t size)
{
    if (size > kMaxBlock || size == 0)
        return ::operator new(size);
    SizeClass& c = tClasses[ClassOf(size)];
    if (FreeBlock* block = c.free) {
        c.free = block->next;
        return block;
    }
    const std::size_t bytes = ClassOf(size) * kGrain;
    if (static_cast<std::size_t>(c.end - c.next) < bytes) {
        c.next = static_cast<char*>(::operator new(kChunk));
        c.end = c.next + kChunk;
    }
    void* block = c.next;
    c.next += bytes;
    return block;
}

void SmallBlocks::Free(void* block, std::size_t size) noexcept
{
    if (!block)
        return;
    if (size > kMaxBlock || size == 0) {
        ::operator delete(block);
        return;
    }
    SizeClass& c = tClasses[ClassOf(size)];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = c.free;
    c.free = freed;
}

#endif

} // namespace engine
