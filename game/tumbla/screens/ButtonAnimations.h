#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// Looping attention animations for buttons and a text. Their waits are game time; their moves and
// shakes are tweens, killed with the object.

// On the no-ads button, whose first child is a fill image: a shake, the fill in ten steps, a rest.
class NoadsBtnAnimation final : public engine::MonoBehaviour
{
public:
    static constexpr float SHAKE_SECONDS = 0.4f;
    static constexpr float FILL_STEP_SECONDS = 0.08f;
    static constexpr float REST_SECONDS = 5.0f;

protected:
    void Start() override;

private:
    engine::Routine Loop();
};

// On the play button (an image with a first child): a swell with a shake of the child, a white
// flash darkening to grey, a shrink with another shake, a rest.
class PlayButtonAnimation final : public engine::MonoBehaviour
{
protected:
    void Start() override;

private:
    engine::Routine Loop();
};

// Drops `ouchObj` in from above, bounces it and blinks it, each time the component is enabled.
class OuchTextAnimation final : public engine::MonoBehaviour
{
public:
    engine::Ref<engine::GameObject> ouchObj; // set in the scene

protected:
    void OnEnable() override;

private:
    engine::Routine Play();
};
