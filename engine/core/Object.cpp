/*
 * Gives each object an instance id, recycled memory and a shared slot that can outlive it, so
 * handles still holding the slot read null once the object is gone.
 */
#include "engine/core/Object.h"

#include "engine/core/SmallBlocks.h"

namespace engine {

namespace {
int gNextInstanceId = 1;
}

Object::Object()
    : mSlot(std::allocate_shared<detail::RefSlot>(SmallBlockAllocator<detail::RefSlot>{})),
      mInstanceId(gNextInstanceId++)
{
    mSlot->target = this;
}

void Object::TakeNewInstanceId()
{
    mInstanceId = gNextInstanceId++;
}

Object::~Object()
{
    mSlot->target = nullptr;
}

void* Object::operator new(std::size_t size)
{
    return SmallBlocks::Allocate(size);
}

void Object::operator delete(void* block, std::size_t size) noexcept
{
    // The virtual destructor makes `size` that of the real class, matching the size given to
    // Allocate.
    SmallBlocks::Free(block, size);
}

} // namespace engine
