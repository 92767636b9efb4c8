#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>

namespace engine {
class Image;
}

// The defeat picture: fades in, stays, then restarts the level. In the Hivora scene
// (isNewMode) the restart is the Hivora replay, which that mode puts in replayNewMode; in the
// Tumbla scene it reloads "GamePlay".
class LoseScreen final : public engine::MonoBehaviour
{
public:
    engine::Ref<engine::Image> lose;
    bool isNewMode = false;
    float timeWaitShowLose = 0.5f; // seconds of game time
    float timeFadeLose = 0.5f;
    float timeShowLose = 1.0f;

    static inline std::function<void()> replayNewMode;

    void Show();
    void OnLose();

private:
    engine::Routine LoseRoutine();
};
