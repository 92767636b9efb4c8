#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

class LevelController;

// A box hangs still while the player draws and falls once the wall is finished.
class BoxController final : public engine::MonoBehaviour
{
public:
    engine::Ref<LevelController> lvController;

protected:
    void Awake() override;

private:
    void Release();
};
