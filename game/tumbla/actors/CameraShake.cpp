/*
 * Moves the camera around the rest position stored by OnEnable while Update finds time left in
 * shakeDuration.
 */
#include "game/tumbla/actors/CameraShake.h"

#include "engine/core/Time.h"
#include "engine/services/Random.h"

void CameraShake::Awake()
{
    if (!camTransform)
        camTransform = &transform();
}

void CameraShake::OnEnable()
{
    if (camTransform)
        originalPos = camTransform->localPosition();
}

void CameraShake::Update()
{
    if (!camTransform)
        return;
    if (shakeDuration > 0.0f) {
        // Each offset starts from the stored position, so offsets do not add up over the frames.
        camTransform->SetLocalPosition(originalPos + engine::Random::insideUnitSphere() * shakeAmount);
        shakeDuration -= engine::Time::deltaTime * decreaseFactor;
    } else {
        shakeDuration = 0.0f;
        camTransform->SetLocalPosition(originalPos);
    }
}
