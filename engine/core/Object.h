#pragma once

#include "engine/core/Ref.h"

#include <memory>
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

    int GetInstanceID() const { return mInstanceId; }
    // False once Destroy has been swept (handles read null from then on).
    bool IsAlive() const { return mSlot->target != nullptr; }
    bool IsDestroyPending() const { return mDestroyPending; }

    const std::shared_ptr<detail::RefSlot>& Slot() const { return mSlot; }

protected:
    friend class Runtime;
    void MarkDestroyPending() { mDestroyPending = true; }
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
