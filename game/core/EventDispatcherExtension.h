#pragma once

#include "game/core/EventCallback.h"
#include "game/core/EventID.h"

#include <any>

// The dispatcher's operations as any component calls them, on the live dispatcher.
// Registering and posting create the dispatcher when there is none; removing never does.
struct EventDispatcherExtension
{
    static void RegisterListener(EventID eventID, EventCallback callback);
    static void PostEvent(EventID eventID);
    static void PostEvent(EventID eventID, const std::any& param);
    static void RemoveListener(EventID eventID, const EventCallback& callback);
};
