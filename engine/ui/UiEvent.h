#pragma once

#include "engine/services/Log.h"

#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners a widget calls (a button's onClick, a toggle's onValueChanged).
// Listeners run in the order they were added; one that throws is logged and the rest still run.
// Adding or removing listeners from inside a listener takes effect from the next Invoke.
template <typename... Args> class UiEvent
{
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener)
    {
        mListeners.push_back({++mNextId, std::move(listener)});
        return mNextId;
    }
    void RemoveListener(int id)
    {
        std::erase_if(mListeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { mListeners.clear(); }
    int listenerCount() const { return static_cast<int>(mListeners.size()); }

    void Invoke(Args... args)
    {
        const auto snapshot = mListeners;
        for (const Entry& e : snapshot) {
            try {
                e.listener(args...);
            } catch (const std::exception& ex) {
                Debug::LogErrorf("UI listener threw: {}", ex.what());
            } catch (...) {
                Debug::LogError("UI listener threw an unknown exception");
            }
        }
    }

private:
    struct Entry
    {
        int id;
        Listener listener;
    };
    std::vector<Entry> mListeners;
    int mNextId = 0;
};

} // namespace engine
