#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class TargetJoint2D;
class Transform;
} // namespace engine

class LevelController;

// A body that hangs still while the player draws, then is pulled by its own target joint
// toward a moving target every frame.
class MoveFollowTargetX final : public engine::MonoBehaviour
{
public:
    engine::Ref<engine::Transform> target;
    engine::Ref<LevelController> lvController;

    engine::Ref<engine::TargetJoint2D> mTargetJoin;

protected:
    void Awake() override;
    void Update() override;

private:
    void Release();
};
