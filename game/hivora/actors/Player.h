#pragma once

#include "game/hivora/actors/FaceStatus.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Collider2D;
class GameObject;
class Transform;
} // namespace engine

class LevelController;

// A pet: static until the wall is finished, then dynamic. Its breakable skin (an EnemyView in
// new mode) is instantiated when it is first enabled. The first contact with a bee, or with an
// enemy, a thorn, a spider or a bomb in its blast, marks it hit: the game manager records the
// hit at once, the skin breaks, and the level is lost 0.5 s later.
class Player final : public engine::MonoBehaviour
{
public:
    // ---- authored (template) -------------------------------------------------------------
    engine::Ref<LevelController> lvController;
    std::vector<engine::Ref<engine::Transform>> randomTarget; // bee aim points around the pet
    std::vector<engine::Ref<engine::GameObject>> skins;       // by shop index ("game_skin"); the first is the default
    engine::Ref<engine::Collider2D> mCollider;

    // ---- run-time state -------------------------------------------------------------------
    bool mIsLose = false;
    engine::Ref<engine::Animator> mAnimator;
    FaceStatus _status = FaceStatus::idle;

    engine::Vector2 FirstTarget() const;
    // A random entry of randomTarget; the pet's own position when it has none.
    engine::Vector2 RandomTarget() const;
    void GetHit();
    void SetAnimation();
    void LoadPlayerSkin();
    void RotatePet();
    engine::Routine IE_CallLoseAction(float time);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    engine::GameObject* ChosenSkin() const;
    void MakeDynamic();
    void Hurt(const std::string& by);

    engine::Ref<engine::GameObject> mSkin;
    bool mLoaded = false;
    bool mLoseScheduled = false;
};
