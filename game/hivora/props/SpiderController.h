#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class LineRenderer;
class Rigidbody2D;
class Transform;
} // namespace engine

class LevelController;

// A spider hanging on its thread. When the wall is finished it drops 5 units and climbs back.
// Whatever it touches on the way stops it and sends it back up; a pet or the drawn wall it
// touches is frozen in place, and the level's first such catch is carried up with it.
class SpiderController final : public engine::MonoBehaviour
{
public:
    engine::Ref<LevelController> lvController;
    engine::Ref<engine::LineRenderer> lineRenderer; // the thread
    engine::Ref<engine::Transform> startPoint;      // top of the thread

    float mOldPosY = 0.0f;
    engine::Ref<engine::Rigidbody2D> mRig;

    static constexpr float DROP = 5.0f;
    static constexpr float DROP_TIME = 1.2f;
    static constexpr float CLIMB_TIME = 1.0f;
    static constexpr float TRIGGER_CLIMB_TIME = 0.5f;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    void Drop();
    void Climb(float duration, bool freezeAtTop);
    void Grab(engine::GameObject* other, float climbTime, bool freezeAtTop);
    void SetBody(bool dynamic);
};
