#pragma once

#include "engine/core/MonoBehaviour.h"

// Destroys its own object 3 s of game time after it starts; used on one-shot effects.
class AutoReleaseFX final : public engine::MonoBehaviour
{
public:
    static constexpr float RELEASE_DELAY = 3.0f;

protected:
    void Start() override;
};
