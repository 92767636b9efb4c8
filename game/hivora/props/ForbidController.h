#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

class LevelController;

// A barrier that stands while the player draws and is gone once the wall is finished.
class ForbidController final : public engine::MonoBehaviour
{
public:
    engine::Ref<LevelController> lvController;

    void HideForbid();

protected:
    void Awake() override;
};
