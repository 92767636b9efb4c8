#pragma once

#include "engine/core/Time.h"
#include "engine/math/Vector2.h"

// The props' pushes are tuned as a force added once per frame at 60 frames a second. They are
// applied once per physics step instead, scaled so that a second of play gives the same push
// whatever the frame rate.
inline engine::Vector2 PerStepForce(engine::Vector2 perFrameAt60)
{
    constexpr float FRAMES_PER_SECOND = 60.0f;
    return perFrameAt60 * (FRAMES_PER_SECOND * engine::Time::fixedDeltaTime);
}
