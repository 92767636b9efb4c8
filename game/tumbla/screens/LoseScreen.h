#pragma once

#include "game/tumbla/screens/BaseScreen.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>

namespace engine {
class Image;
}

// The screen of a lost level: the defeat picture fades in, then the same level restarts (no
// coins change). The Hivora mode shows its own copy (isNewMode), whose end runs that mode's
// replay through onNewModeReplay, the slot the Hivora navigation fills.
class LoseScreen final : public BaseScreen
{
public:
    engine::Ref<engine::Image> lose;
    bool isNewMode = false;

    static inline std::function<void()> onNewModeReplay;

    void Show() override;
    void OnLose();

private:
    engine::Routine LoseRoutine();

    bool mRunning = false;
};
