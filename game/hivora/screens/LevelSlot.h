#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>

namespace engine {
class Image;
class Text;
} // namespace engine

// What a slot of both level lists shows alike: the open or the locked picture, its label only
// once unlocked, and a button that only an unlocked level offers. It needs a Button on its
// own object; a tap runs SelectedLevel.
class LevelSlot : public engine::MonoBehaviour
{
public:
    std::shared_ptr<engine::Sprite> lockLvImg;
    std::shared_ptr<engine::Sprite> unLockLvImg;
    engine::Ref<engine::Image> avatar;
    engine::Ref<engine::Text> levelNumTxt;
    int level = 0;

    virtual void SelectedLevel() = 0;

protected:
    void Awake() override;
    void Show(int index, bool isUnlock, const std::string& label);
};
