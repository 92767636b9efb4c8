#pragma once

#include <cstddef>
#include <memory>

namespace engine {

class Object;

namespace detail {
// Shared by an object and every handle to it; the object clears `target` as it is destroyed.
struct RefSlot
{
    Object* target = nullptr;
};
} // namespace detail

// A handle that knows when its target died: it reads as null once the object or component
// it names is destroyed, never dangles. Store these, not raw pointers, across frames.
template <typename T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target);
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const;
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    std::shared_ptr<detail::RefSlot> mSlot;
};

} // namespace engine
