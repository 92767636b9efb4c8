#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Rigidbody2D;
class Text;
} // namespace engine

class LevelController;

// A bomb that hangs still while the player draws, then falls and counts down 5.1 s under a
// label that rides on it. It blasts for 0.2 s: the blast hurts by contact (pets and bees read
// mIsExposion), and at its end every pet is hit unless the drawn wall stands on the line from
// the bomb to at least one of them. The drawn wall touching the bomb during the blast smothers
// it: the blast ends at once, shielded. Falling onto an enemy destroys the whole level at once.
class BombController final : public engine::MonoBehaviour
{
public:
    engine::Ref<LevelController> lvController;
    engine::Ref<engine::Text> text; // the seconds left
    engine::Ref<engine::GameObject> bomb;
    engine::Ref<engine::GameObject> bombExplosion;

    float mTime = 0.0f;
    bool mIsCountdown = false;
    engine::Ref<engine::Rigidbody2D> mRig;
    bool mIsExposion = false;

    bool IsExplosion() const { return mIsExposion; }
    void StartBomb();
    void ExplosionBomb();

    static constexpr float COUNTDOWN = 5.1f;
    static constexpr float BLAST_TIME = 0.2f;
    static constexpr float BLAST_SCALE = 1.2f;
    static constexpr const char* FX_EXPLOSION = "Fx/FX_Explosion";

protected:
    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void EndBlast(bool smothered);
    bool AnyPetShielded() const;
    void HitEnemy();
    void SetColliderEnabled(bool enabled);

    engine::Vector3 mLabelOffset;
};
