#pragma once

#include <any>
#include <concepts>
#include <functional>
#include <memory>

// A listener of the event dispatcher: a callable taking the posted argument. Copies share one
// identity, so the copy a listener keeps removes what it registered; two callbacks made from
// the same lambda separately are different listeners.
class EventCallback
{
public:
    EventCallback() = default;
    template <typename F>
    requires std::invocable<F&, const std::any&> EventCallback(F f)
        : mFunction(std::make_shared<std::function<void(const std::any&)>>(std::move(f)))
    {}

    void operator()(const std::any& param) const
    {
        if (mFunction)
            (*mFunction)(param);
    }
    explicit operator bool() const { return mFunction != nullptr; }
    bool operator==(const EventCallback& other) const { return mFunction == other.mFunction; }

private:
    std::shared_ptr<std::function<void(const std::any&)>> mFunction;
};
