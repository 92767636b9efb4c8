#pragma once

#include "engine/core/Ref.h"

#include <cstddef>
#include <memory>
#include <new>
#include <string>

namespace engine {

// Base of everything that lives in a scene: game objects and their components.
// Destroy is deferred to the end of the frame; until then the object is fully usable.
class Object
{
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Objects come and go by the thousand when a scene loads; their memory is recycled (see
    // SmallBlocks). Over-aligned classes take the global heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* block, std::align_val_t align) noexcept { ::operator delete(block, align); }

    int GetInstanceID() const { return mInstanceId; }
    // False once Destroy has been swept (handles read null from then on).
    bool IsAlive() const { return mSlot->target != nullptr; }
    bool IsDestroyPending() const { return mDestroyPending; }

    const std::shared_ptr<detail::RefSlot>& Slot() const { return mSlot; }

protected:
    friend class Runtime;
    void MarkDestroyPending() { mDestroyPending = true; }
    // The next id, as if the object were made now (a copy made ahead joining the scene).
    void TakeNewInstanceId();
    void ClearSlot() { mSlot->target = nullptr; }

private:
    std::shared_ptr<detail::RefSlot> mSlot;
    int mInstanceId;
    bool mDestroyPending = false;
};

template <typename T> Ref<T>::Ref(T* target) : mSlot(target ? target->Slot() : nullptr) {}

template <typename T> T* Ref<T>::Get() const
{
    if (!mSlot || !mSlot->target)
        return nullptr;
    return static_cast<T*>(mSlot->target);
}

} // namespace engine
