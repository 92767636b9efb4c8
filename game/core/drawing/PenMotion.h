#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}

// How a pen (the pointer body a drawing manager pulls after the finger) moves without passing
// through what it slides along: the joint's target advances from the pen's own position toward
// the finger by at most maxStep per physics step, so a fast finger never asks the body to cross
// a thin collider in one step; and every finger position is first clamped into the playable area.
struct PenMotion
{
    engine::Rect playArea; // world units; an empty rectangle leaves points unclamped
    float maxStep = 0.0f;  // world units per physics step; 0 or less: the target is the finger

    engine::Vector2 Clamp(engine::Vector2 point) const;
    // The joint target for this step.
    engine::Vector2 StepTarget(engine::Vector2 pen, engine::Vector2 finger) const;
    // The target moved no deeper than touching the first solid collider (of `layerMask`, not
    // under `pen` or `ignore`) on the way from the pen of `radius`: what is left of the move
    // slides along that collider's surface.
    static engine::Vector2 Sweep(engine::Vector2 from, engine::Vector2 target, float radius, int layerMask,
                                 const engine::GameObject* pen, const engine::GameObject* ignore);
};
