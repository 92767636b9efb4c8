/*
 * Polls the system's network state at the start of a frame and publishes it to the application,
 * until someone else changes the published value.
 */
#include "app/NetworkWatch.h"

#include "platform/network/SystemReachability.h"

#include "engine/core/Time.h"
#include "engine/services/Log.h"

namespace app {

NetworkWatch::NetworkWatch()
{
    Read();
}

void NetworkWatch::Read()
{
    mWritten = platform::SystemHasNetwork() ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                            : engine::NetworkReachability::NotReachable;
    engine::Application::internetReachability = mWritten;
    mNextPoll = engine::Time::realtimeSinceStartupAsDouble() + POLL_SECONDS;
}

void NetworkWatch::OnFrameStart()
{
    if (mStoodAside)
        return;
    // A value other than the last one written here means another writer; checking before the poll
    // keeps Read from overwriting it.
    if (engine::Application::internetReachability != mWritten) {
        mStoodAside = true;
        engine::Debug::Log("Network reachability is set by the run now; the system is no longer read");
        return;
    }
    if (engine::Time::realtimeSinceStartupAsDouble() >= mNextPoll)
        Read();
}

} // namespace app
