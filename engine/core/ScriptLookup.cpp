/*
 * Answers from a map that is emptied whenever the component set version moves, so a returned
 * reference is good only until a lookup after such a change.
 */
#include "engine/core/ScriptLookup.h"

#include "engine/core/Runtime.h"

namespace engine {

const std::vector<MonoBehaviour*>& ScriptLookup::On(const GameObject& object)
{
    const uint64_t version = Runtime::Current().ComponentSetVersion();
    if (version != mVersion) {
        mScripts.clear();
        mVersion = version;
    }
    auto [it, fresh] = mScripts.try_emplace(&object);
    if (fresh)
        it->second = object.GetComponents<MonoBehaviour>();
    return it->second;
}

} // namespace engine
