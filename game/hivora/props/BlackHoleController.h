#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <vector>

class LevelController;
class Player;

// A black hole pulls its pets toward its centre, at a steady strength, from the moment the
// wall is finished. It has no contact of its own.
class BlackHoleController final : public engine::MonoBehaviour
{
public:
    engine::Ref<LevelController> lvController;
    std::vector<engine::Ref<Player>> dogs;

    bool mSuck = false;

    static constexpr float PULL = 50.0f; // per frame at 60 frames a second

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    void StartSuck() { mSuck = true; }
};
