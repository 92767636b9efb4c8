#pragma once

#include "engine/core/MonoBehaviour.h"

// A pooled break effect (the CRASH and CRASH_EGG templates of ControlPool): it plays while
// shown and gives itself back to the pool `lifeTime` seconds of game time after each showing,
// so the next break reuses it instead of making a new one.
class CrashEffect final : public engine::MonoBehaviour
{
public:
    float lifeTime = 1.5f; // authored, seconds

protected:
    void OnEnable() override;

private:
    engine::Routine ReturnAfter(float seconds);
};
