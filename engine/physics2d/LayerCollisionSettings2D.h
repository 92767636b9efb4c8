#pragma once

#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

namespace engine {

// A scene's 2D layer-pair switches, as content: each entry of `ignore` names two layers,
// "Bee/Bee" or "OnDraw/Drawing", whose colliders stop meeting when the object wakes (the
// switches are global and stay until changed). An unknown layer name is logged and skipped.
class LayerCollisionSettings2D final : public Behaviour
{
public:
    std::vector<std::string> ignore;

protected:
    void Awake() override;
};

} // namespace engine
