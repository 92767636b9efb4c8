#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

// The scripts on game objects, in component order, remembered while no component anywhere is
// added or destroyed. Contact messages ask for the same body's scripts once per touching pair,
// and a drawn body carries a collider per dot: looking them up afresh each time walked hundreds
// of components per pair.
class ScriptLookup
{
public:
    const std::vector<MonoBehaviour*>& On(const GameObject& object);

private:
    uint64_t mVersion = 0;
    std::unordered_map<const GameObject*, std::vector<MonoBehaviour*>> mScripts;
};

} // namespace engine
