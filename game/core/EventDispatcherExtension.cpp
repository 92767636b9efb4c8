/*
 * Forwards static calls to the one live dispatcher, so callers need not fetch it themselves.
 */
#include "game/core/EventDispatcherExtension.h"

#include "game/core/EventDispatcher.h"

void EventDispatcherExtension::RegisterListener(EventID eventID, EventCallback callback)
{
    EventDispatcher::Instance()->RegisterListener(eventID, std::move(callback));
}

void EventDispatcherExtension::PostEvent(EventID eventID)
{
    EventDispatcher::Instance()->PostEvent(eventID);
}

void EventDispatcherExtension::PostEvent(EventID eventID, const std::any& param)
{
    EventDispatcher::Instance()->PostEvent(eventID, param);
}

void EventDispatcherExtension::RemoveListener(EventID eventID, const EventCallback& callback)
{
    // Instance would create a dispatcher here just to find nothing to remove, for instance when a
    // component unregisters after the dispatcher is gone.
    if (EventDispatcher::HasInstance())
        EventDispatcher::Instance()->RemoveListener(eventID, callback);
}
