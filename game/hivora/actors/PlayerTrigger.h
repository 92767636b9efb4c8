#pragma once

#include "game/hivora/screens/SoundInfor.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

class LevelController;

// Kept on pet templates for their data; it does nothing.
class PlayerTrigger final : public engine::MonoBehaviour
{
public:
    engine::Ref<LevelController> levelCtl;
    bool isHit = false;
    SoundInfor hitDrawingSound;
};
