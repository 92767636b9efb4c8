#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

class LevelSelect;

// One slot of the regular level list: the level's number, its stars (each star object's first
// child is the lit star) or its lock; a tap on an unlocked one starts that level.
class LevelButton final : public engine::MonoBehaviour
{
public:
    std::shared_ptr<engine::Sprite> lockLvImg;
    std::shared_ptr<engine::Sprite> unLockLvImg;
    engine::Ref<engine::Image> avatar;
    engine::Ref<engine::Text> levelNumTxt;
    std::vector<engine::Ref<engine::GameObject>> stars;
    engine::Ref<engine::GameObject> lockIcon;
    int level = 0;
    engine::Ref<LevelSelect> levelSelect;

    // `star` -1 for a locked level.
    void Init(LevelSelect* owner, int index, bool isUnlock, int star);
    void SetupStar(int star);
    void SelectedLevel();

protected:
    void Awake() override;
};
