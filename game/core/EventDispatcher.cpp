/*
 * Keeps a list of callbacks per event and calls them when that event is posted. Awake claims the
 * shared s_instance reference, or destroys its own object when another dispatcher already holds
 * it; OnDestroy gives the claim up. A list emptied by RemoveListener keeps its key until the next
 * PostEvent for that event logs and drops it.
 */
#include "game/core/EventDispatcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/services/Log.h"

#include <algorithm>

const char* EventIDName(EventID id)
{
    switch (id) {
    case EventID::None:
        return "None";
    case EventID::OnDrawComplete:
        return "OnDrawComplete";
    case EventID::FreezePlayer:
        return "FreezePlayer";
    case EventID::StartDraw:
        return "StartDraw";
    }
    return "Unknown";
}

EventDispatcher* EventDispatcher::Instance()
{
    if (s_instance)
        return s_instance.Get();
    auto& dispatcher = engine::GameObject::Create("Singleton - EventDispatcher").AddComponent<EventDispatcher>();
    // Inside a lifecycle batch Awake waits for the batch to close; the new one is the live one already.
    s_instance = &dispatcher;
    return &dispatcher;
}

bool EventDispatcher::HasInstance()
{
    return static_cast<bool>(s_instance);
}

void EventDispatcher::Awake()
{
    if (s_instance && s_instance.Get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    s_instance = this;
}

void EventDispatcher::OnDestroy()
{
    // A duplicate turned away by Awake ends here as well, and must leave the live dispatcher's
    // reference alone.
    if (s_instance.Get() != this)
        return;
    ClearAllListener();
    s_instance = nullptr;
}

void EventDispatcher::RegisterListener(EventID eventID, EventCallback callback)
{
    if (!callback)
        return;
    _listeners[eventID].push_back(std::move(callback));
}

void EventDispatcher::PostEvent(EventID eventID, const std::any& param)
{
    const auto found = _listeners.find(eventID);
    if (found == _listeners.end()) {
        engine::Debug::LogWarningf("No listeners for this event : {}-->", EventIDName(eventID));
        return;
    }
    if (found->second.empty()) {
        engine::Debug::LogWarningf("PostEvent {}, but no listener remain, Remove this key", EventIDName(eventID));
        _listeners.erase(found);
        return;
    }
    // The loop runs over a copy because a listener may register or remove listeners while it is
    // being called, which could reallocate or shift the stored vector under the iteration.
    const std::vector<EventCallback> callbacks = found->second;
    for (const EventCallback& callback : callbacks)
        callback(param);
}

void EventDispatcher::RemoveListener(EventID eventID, const EventCallback& callback)
{
    const auto found = _listeners.find(eventID);
    if (found == _listeners.end())
        return;
    auto& callbacks = found->second;
    // The search runs backwards, and next(last).base() turns the reverse iterator into a forward
    // one at the same element: in [A, B, A], removing A finds index 2, erases it and leaves [A,
    // B].
    const auto last = std::find(callbacks.rbegin(), callbacks.rend(), callback);
    if (last != callbacks.rend())
        callbacks.erase(std::next(last).base());
}

void EventDispatcher::ClearAllListener()
{
    _listeners.clear();
}
