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

// A target of a Tumbla level: it breaks when the dot body, a gear, a door, another enemy or a
// kill surface hits it, and the level is won when the last registered enemy has broken. The
// Hivora mode reuses it (newMode) as a pet's breakable model.
//
// Breaking shows the loose pieces of breakContainer (detached, scattered, hidden 5 s later by
// their AutoHide), spawns a pooled CRASH effect, plays "Break", shakes the camera and vibrates;
// the enemy's own object is hidden after the delay given to OnHit. Breaking happens once.
class EnemyView final : public engine::MonoBehaviour
{
public:
    // Breaks the enemy (nothing when already broken); its object is deactivated `time`
    // seconds of game time later. Unless newMode, the game manager forgets it (winning on the
    // last one), then every nearEnemy breaks in turn, hidden 0.1 s later, and so on down the
    // chain (broken ones ignore it).
    void OnHit(float time);
    // The same, naming the tag of what broke the enemy for the trace ("enemy_break" {name, by}).
    // The plain form names the tag of the object that touched the enemy this frame, if any.
    void OnHit(float time, std::string_view by);
    // Idle animations, driven by the game manager's idle routine; all do nothing once isWin.
    // A random idle clip (never the one played last, when there are two or more to choose
    // from), cross-faded over 0.2 s.
    void PlayAnimIdle();
    // Cross-fades over 0.2 s to the rotate clip (second to last of listAnim).
    void PlayAnimRotate();
    // Restarts the animator and plays its "Oink" state.
    void CallOink();
    // The level is lost: the enemy laughs (last clip of listAnim, "Laugh_Evil") and plays no
    // more idle animations.
    void OnWin();

    // Authored in the level template.
    std::vector<engine::Ref<EnemyView>> nearEnemy; // break with this one, in order
    bool isDestroyWhenCollisionOtherEnemy = false; // contact with another "Enemy" breaks both
    bool isDestroyWhenCollisionDotView = false;    // contact with a "Dot", "Gear" or "Door" breaks it
    engine::Ref<engine::GameObject> fxCrack;       // shown on contact with the dot body
    engine::Ref<engine::Animator> anim;
    // Idle clips first, then the rotate clip (second to last), then the laugh clip (last).
    // Each clip plays through the controller state of the same name.
    std::vector<engine::AssetRef<engine::AnimationClip>> listAnim;
    engine::Ref<engine::GameObject> breakContainer; // the loose pieces, hidden until the break
    std::vector<engine::Ref<engine::Rigidbody>> breaksElement;
    // Serves the Hivora mode: no registration with the game manager, no part in the win, no
    // break sound or shake (the crash effect and the vibration remain).
    bool newMode = false;

    // Run-time state.
    bool isAlive = true;
    int lastIndex = -1; // the idle clip played last
    bool isWin = false; // laughed; no more idle animations

    static constexpr float NEAR_ENEMY_HIDE = 0.1f;
    static constexpr float SHAKE_DURATION = 0.35f;
    static constexpr float CROSS_FADE = 0.2f;

protected:
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine HideAfter(float time);
    // The controller state named after listAnim[index], or empty (with a warning) without one.
    std::string ClipState(int index) const;

    std::string mLastContactTag; // what touched the enemy in frame mLastContactFrame
    int mLastContactFrame = -1;
};
