#pragma once

#include "game/core/EventCallback.h"
#include "game/core/EventID.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <any>
#include <map>
#include <vector>

// The game's event hub: listeners per EventID, called in registration order when the event is
// posted. One dispatcher lives at a time; reading Instance when there is none creates the
// object "Singleton - EventDispatcher". A second dispatcher destroys its own object when it
// wakes; the live one clears every listener when it is destroyed.
class EventDispatcher final : public engine::MonoBehaviour
{
public:
    static EventDispatcher* Instance();
    // Whether a live dispatcher exists; reading this never creates one.
    static bool HasInstance();

    // Appends `callback` to the event's listeners (the same callback twice is called twice).
    void RegisterListener(EventID eventID, EventCallback callback);
    // Calls the event's listeners with `param`. Listeners added or removed by a listener take
    // effect from the next post. An event without listeners only logs.
    void PostEvent(EventID eventID, const std::any& param = {});
    // Removes the last registration of `callback` for the event, if there is one.
    void RemoveListener(EventID eventID, const EventCallback& callback);
    void ClearAllListener();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::map<EventID, std::vector<EventCallback>> _listeners;

    static inline engine::Ref<EventDispatcher> s_instance;
};
