#pragma once

#include "game/hivora/screens/LevelSlot.h"

#include <vector>

namespace engine {
class GameObject;
} // namespace engine

class LevelSelect;

// One slot of the regular level list: the level's number and stars (each star object's first
// child is the lit star), or its lock; a tap on an unlocked one starts that level.
class LevelButton final : public LevelSlot
{
public:
    std::vector<engine::Ref<engine::GameObject>> stars;
    engine::Ref<engine::GameObject> lockIcon;
    engine::Ref<LevelSelect> levelSelect;

    // `star` -1 for a locked level.
    void Init(LevelSelect* owner, int index, bool isUnlock, int star);
    void SetupStar(int star);
    void SelectedLevel() override;
};
