#pragma once

#include "engine/core/MonoBehaviour.h"

// A button of the Hivora screens bound to one flow of the navigation, chosen in the scene, so
// the panels' content says which button does what. It needs a Button on its own object.
class NavButton final : public engine::MonoBehaviour
{
public:
    enum class Action {
        Play,
        SelectLevel,
        BackSelectLevel,
        BackGamePlay,
        Home,
        ReplayInGame,
        ReplayOnResult,
        NextLevel,
        SkipLevel,
        ShowShop,
        FindingMode,
        BackFindingMode,
    };

    Action action = Action::Play;

protected:
    void Awake() override;
};
