#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Routine.h"

// How the result panel's buttons come in, each time one is enabled: from scale 0, with the
// "show button" sound once it stands. The replay button comes at once, the select-level button
// after 0.5 s, the next and skip buttons after 1.1 s; next then pulses every 2 s and skip
// swells to 1.1 and back without end. Hiding a button stops its animation.
class ResultButtonAnimation : public engine::MonoBehaviour
{
protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual engine::Routine Entrance() = 0;
};

class NextButtonAnimation final : public ResultButtonAnimation
{
protected:
    engine::Routine Entrance() override;
};

class ReplayButtonAnimation final : public ResultButtonAnimation
{
protected:
    engine::Routine Entrance() override;
};

class SelectLevelButtonAnimation final : public ResultButtonAnimation
{
protected:
    engine::Routine Entrance() override;
};

class SkipButtonOnResultAnimation final : public ResultButtonAnimation
{
protected:
    engine::Routine Entrance() override;
};
