#pragma once

#include "game/tumbla/screens/BasePopup.h"

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

#include <memory>
#include <vector>

namespace engine {
class Button;
class Sprite;
} // namespace engine
class ShopItemView;

// The skin shop: one item view per skin of the configuration (made from the template on
// demand). An owned skin is put on for free; another is bought when the coins reach its cost,
// and otherwise the command popup opens on top to offer coins. The skin in use gives its
// material to every dot laid from then on.
class ShopPopup final : public BasePopup
{
public:
    std::vector<std::shared_ptr<engine::Sprite>> spriteDot; // index = skin id - 1
    engine::Ref<ShopItemView> shopItemView;
    std::vector<engine::Ref<ShopItemView>> listShopItem;
    engine::Ref<engine::Button> btnClose;
    // The views are laid out in rows of `columns`, from the template's place.
    int columns = 3;
    engine::Vector2 itemSpacing{190.0f, 230.0f};

    void Show() override;
    void InitUI();
    void SelectSkin(int skinId);
    void ClickButtonClose();

protected:
    void Awake() override;
    std::string PopupName() const override { return "SHOP"; }
};
