#pragma once

#include "engine/core/MonoBehaviour.h"

// A marker in a level: when it starts it switches the game manager's rest test off, so the level
// ends only by its last enemy, an ally, a CheckEnd volume or the end-check timer.
class NoCheckVelocity final : public engine::MonoBehaviour
{
protected:
    void Start() override;
};
