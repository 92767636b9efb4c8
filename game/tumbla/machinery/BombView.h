#pragma once

#include "engine/core/MonoBehaviour.h"

// A bomb of a Tumbla level. This is the part the level flow relies on: it registers with the
// game manager when it starts, and while its fuse burns (isActive) the level does not end by
// rest. Lighting, the fuse time and the blast come with the bombs.
class BombView final : public engine::MonoBehaviour
{
public:
    bool isActive = false; // the fuse burns

    bool CheckActive() const { return isActive; }

protected:
    void Start() override;
};
