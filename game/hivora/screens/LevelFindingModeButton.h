#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

class LevelFindingModeSelect;

// One slot of the finding-home list: "LV" + its number once unlocked, and the tick once passed.
// The finding-home levels themselves are not playable yet: a tap only clicks.
class LevelFindingModeButton final : public engine::MonoBehaviour
{
public:
    std::shared_ptr<engine::Sprite> lockLvImg;
    std::shared_ptr<engine::Sprite> unLockLvImg;
    engine::Ref<engine::Text> levelNumTxt;
    engine::Ref<engine::GameObject> tick;
    engine::Ref<engine::Image> avatar;
    int level = 0;
    engine::Ref<LevelFindingModeSelect> levelSelect;

    void Init(LevelFindingModeSelect* owner, int index, bool isUnlock, bool isPass);
    void SelectedLevel();

protected:
    void Awake() override;
};
