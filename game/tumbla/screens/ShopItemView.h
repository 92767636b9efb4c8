#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace engine
class ShopPopup;
struct ShopItemData;

// One skin in the shop: its name and cost, its dot small while not owned and large once owned,
// and a tick on the skin in use. A tap selects it (buys or puts it on).
class ShopItemView final : public engine::MonoBehaviour
{
public:
    engine::Ref<engine::Text> lbName;
    engine::Ref<engine::Text> lbMoney;
    engine::Ref<engine::Image> iconMedium;
    engine::Ref<engine::Image> iconBig;
    engine::Ref<engine::GameObject> tickGO;
    engine::Ref<engine::Button> button;
    engine::Ref<ShopPopup> shopPopup;
    int skinId = 0;

    void Init(const ShopItemData& data, int id, std::shared_ptr<engine::Sprite> sprDot, ShopPopup* shop);
    void OnClick();

protected:
    void Awake() override;
};
