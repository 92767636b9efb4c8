/*
 * Plays the entrances of the result panel's buttons. The base class resets the scale on each
 * enable and starts the subclass's Entrance, which awaits the shared Grow with its own delay and
 * may then loop.
 */
#include "game/hivora/screens/ResultButtonAnimations.h"

#include "game/hivora/screens/SoundController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

using namespace engine;

namespace {

constexpr float GROW = 0.2f; // seconds from 0 to full size

void ShowButtonSound()
{
    if (SoundController* sound = SoundController::Instance.Get())
        SoundController::PlaySoundEffect(sound->ShowButtonSound);
}

// Hidden at scale 0, then `after` seconds later grown to full size with the sound.
Routine Grow(MonoBehaviour& button, float after)
{
    Transform& transform = button.transform();
    if (after > 0.0f)
        co_await WaitForSeconds{after};
    DOScale(transform, 1.0f, GROW);
    // Waits exactly as long as the tween, so the sound falls on full size.
    co_await WaitForSeconds{GROW};
    ShowButtonSound();
}

} // namespace

void ResultButtonAnimation::OnEnable()
{
    // Stops leftover tweens first, or one could move the scale away from 0 during the delay.
    DOKill(transform());
    transform().SetLocalScale(Vector3::zero());
    StartCoroutine(Entrance());
}

void ResultButtonAnimation::OnDisable()
{
    DOKill(transform());
}

Routine NextButtonAnimation::Entrance()
{
    co_await Grow(*this, 1.1f);
    for (;;) {
        DOScale(transform(), Vector3{1.03f, 1.03f, 1.0f}, 0.3f);
        co_await WaitForSeconds{0.3f};
        DOScale(transform(), Vector3{0.96f, 0.96f, 1.0f}, 0.5f);
        // The shrink uses 0.5 s of this wait, so the button rests at 0.96 for 1.5 s and a full
        // cycle takes 2.3 s.
        co_await WaitForSeconds{2.0f};
    }
}

Routine ReplayButtonAnimation::Entrance()
{
    co_await Grow(*this, 0.0f);
}

Routine SelectLevelButtonAnimation::Entrance()
{
    co_await Grow(*this, 0.5f);
}

Routine SkipButtonOnResultAnimation::Entrance()
{
    co_await Grow(*this, 1.1f);
    // Restart jumps back to the starting scale after each 0.5 s swell. The loop has no end of its
    // own; OnDisable kills it.
    DOScale(transform(), 1.1f, 0.5f).SetLoops(-1, LoopType::Restart);
}
