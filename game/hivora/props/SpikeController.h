#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

class LevelController;

// A spike keeps the body its template gives it and starts to fall when the wall is finished.
// Without a level it never falls; without a body there is nothing to release.
class SpikeController final : public engine::MonoBehaviour
{
public:
    engine::Ref<LevelController> lvController;

    void AddCallBackDrawDone();

protected:
    void Awake() override;
};
