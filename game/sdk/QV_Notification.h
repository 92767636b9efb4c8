#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace QuorvexSDK {

// A notification others subscribe to. Raising calls every subscriber present when it starts, in
// the order they subscribed; a subscriber may detach itself (or others) while it runs.
template <typename... Args> class QV_Notification
{
public:
    int Add(std::function<void(Args...)> listener)
    {
        mListeners.push_back({++mNextId, std::move(listener)});
        return mNextId;
    }
    void Remove(int id)
    {
        std::erase_if(mListeners, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { mListeners.clear(); }
    bool HasListeners() const { return !mListeners.empty(); }

    void Raise(Args... args)
    {
        const auto snapshot = mListeners;
        for (const auto& entry : snapshot) {
            const bool stillThere =
                std::any_of(mListeners.begin(), mListeners.end(), [&](const Entry& e) { return e.id == entry.id; });
            if (stillThere && entry.listener)
                entry.listener(args...);
        }
    }

private:
    struct Entry
    {
        int id;
        std::function<void(Args...)> listener;
    };
    std::vector<Entry> mListeners;
    int mNextId = 0;
};

} // namespace QuorvexSDK
