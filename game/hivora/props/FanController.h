#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"

#include <vector>

namespace engine {
class GameObject;
class Rigidbody2D;
} // namespace engine

class LevelController;

namespace Hivora {

// A fan pushes its listed bodies and the drawn wall with a steady force from the level's start
// (the pets, static until the wall is finished, do not move before). Once the wall is finished
// its wind picture rises from the fan and fades, over and over.
class FanController final : public engine::MonoBehaviour
{
public:
    std::vector<engine::Ref<engine::Rigidbody2D>> playerRigLst;
    engine::Ref<LevelController> lvController;
    engine::Vector2 force;                // per frame at 60 frames a second
    engine::Ref<engine::GameObject> wind; // carries the wind sprite

    void LoopWind();
    void AddForceRigList();
    void AddForceDrawObject();

    static constexpr float WIND_START_Y = 1.0f;
    static constexpr float WIND_END_Y = 5.0f;
    static constexpr float WIND_RISE = 0.7f;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    engine::Routine IE_FadeWind();
};

} // namespace Hivora
