#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/content/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics3d/Rigidbody.h"

#include <string>
#include <string_view>
#include <vector>

// A friend in a Tumbla level that must survive: breaking one loses the level at once. It
// registers with the game manager when it starts and cycles random idle clips every 4 s until
// the level ends; on a won level it rejoices.
//
// Breaking shakes the camera, flashes the screen red, plays "Break", spawns a pooled CRASH_EGG
// effect under the game manager, vibrates and scatters the loose pieces of breakContainer.
class AllianceView final : public engine::MonoBehaviour
{
public:
    // Breaks the ally and loses the level at once; its object is deactivated `time` seconds of
    // game time later. Nothing when the level is already won or the ally already broken.
    void OnHit(float time);
    // The same, naming the tag of what broke the ally for the trace ("ally_break" {name, by}).
    // The plain form names the tag of the object that touched the ally this frame, if any.
    void OnHit(float time, std::string_view by);
    // The level is won: the idle clips stop, the joy clip (last of listAnim) plays and
    // "Laugh_Ally" sounds 0.6 s later.
    void OnWin();

    // Authored in the level template.
    bool isDestroyWhenCollisionDotView = false; // contact with a "Dot", "Gear" or "Door" breaks it
    engine::Ref<engine::Animator> anim;
    // Idle clips first, the joy clip last; each plays through the controller state of the same name.
    std::vector<engine::AssetRef<engine::AnimationClip>> listAnim;
    engine::Ref<engine::GameObject> breakContainer;
    std::vector<engine::Ref<engine::Rigidbody>> breaksElement;

    // Run-time state.
    bool isAlive = true;
    int lastIndex = -1; // the idle clip played last

    static constexpr float IDLE_PERIOD = 4.0f;
    static constexpr float LAUGH_DELAY = 0.6f;
    static constexpr float SHAKE_DURATION = 0.35f;
    static constexpr float CROSS_FADE = 0.2f;

protected:
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine IdleLoop();
    engine::Routine BreakRoutine(float time);
    engine::Routine LaughAfter(float delay);

    engine::Coroutine mIdleRoutine;
    std::string mLastContactTag; // what touched the ally in frame mLastContactFrame
    int mLastContactFrame = -1;
};
