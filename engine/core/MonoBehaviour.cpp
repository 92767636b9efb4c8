/*
 * Ties a script's routines to the current Runtime's scheduler, which starts them with the script
 * as owner and stops them on request.
 */
#include "engine/core/MonoBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/Log.h"

#include <algorithm>

namespace engine {

MonoBehaviour::~MonoBehaviour()
{
    // Without a current runtime there is no scheduler to stop anything in.
    if (Runtime::HasCurrent())
        StopAllCoroutines();
}

Coroutine MonoBehaviour::StartCoroutine(Routine routine)
{
    if (!gameObject().activeInHierarchy()) {
        Debug::LogErrorf("Coroutine couldn't be started because the the game object '{}' is inactive!", name());
        return {};
    }
    auto& routines = mRoutines;
    // Finished states are dropped at each start, so they do not pile up in the list.
    routines.erase(std::remove_if(routines.begin(), routines.end(), [](const auto& s) { return s->finished; }),
                   routines.end());
    return Runtime::Current().routines().Start(*this, std::move(routine));
}

void MonoBehaviour::StopCoroutine(const Coroutine& routine)
{
    auto state = routine.state().lock();
    // The handle locks to null once its state is gone; another script's routine is left alone.
    if (!state || state->owner != this)
        return;
    Runtime::Current().routines().Stop(state);
}

void MonoBehaviour::StopAllCoroutines()
{
    // The loop walks a detached list, so a change to mRoutines during Stop cannot invalidate it.
    auto routines = std::move(mRoutines);
    mRoutines.clear();
    for (auto& state : routines)
        Runtime::Current().routines().Stop(state);
}

} // namespace engine
