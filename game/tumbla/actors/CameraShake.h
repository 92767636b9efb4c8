#pragma once

#include "game/core/Singleton.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

// Shakes the camera after a break: while shakeDuration is positive, camTransform sits at a
// random point within shakeAmount of its rest position, and shakeDuration runs down by the
// frame's game time times decreaseFactor; then it returns to rest. One per scene, reached
// through Instance() (found or created on first use).
class CameraShake final : public Singleton<CameraShake>
{
public:
    // Authored.
    engine::Ref<engine::Transform> camTransform; // the transform shaken; its own when unset
    float shakeDuration = 0.0f;                  // seconds left; setting it starts a shake
    float shakeAmount = 0.7f;                    // radius of the offset, world units
    float decreaseFactor = 1.0f;                 // how fast shakeDuration runs down

    // The rest position: camTransform's local position when the component was enabled.
    engine::Vector3 originalPos;

protected:
    void Update() override;

    void Awake() override;
    void OnEnable() override;
};
