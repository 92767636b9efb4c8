#pragma once

#include "engine/core/MonoBehaviour.h"

// On a bonus panel: the sound effects stop whenever the panel is shown.
class BonusUIManager final : public engine::MonoBehaviour
{
protected:
    void OnEnable() override;
};
