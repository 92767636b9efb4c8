#pragma once

#include "engine/core/MonoBehaviour.h"

// Deactivates its own object 5 s of game time after each time it is enabled; used on the
// break containers of enemies and allies, which are pooled and shown again later.
class AutoHide final : public engine::MonoBehaviour
{
public:
    static constexpr float HIDE_DELAY = 5.0f;

protected:
    void OnEnable() override;
};
