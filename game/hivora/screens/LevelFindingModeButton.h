#pragma once

#include "game/hivora/screens/LevelSlot.h"

namespace engine {
class GameObject;
} // namespace engine

class LevelFindingModeSelect;

// One slot of the finding-home list: "LV" + its number once unlocked, and the tick once passed.
// The finding-home levels themselves are not playable yet: a tap only clicks.
class LevelFindingModeButton final : public LevelSlot
{
public:
    engine::Ref<engine::GameObject> tick;
    engine::Ref<LevelFindingModeSelect> levelSelect;

    void Init(LevelFindingModeSelect* owner, int index, bool isUnlock, bool isPass);
    void SelectedLevel() override;
};
