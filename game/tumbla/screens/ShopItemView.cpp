/*
 * Draws one skin of the shop and passes taps back to the popup. ShopPopup::InitUI calls Init on a
 * new view and again on each redraw, so Init sets the tick and icons both ways; a tap hands skinId
 * to SelectSkin.
 */
#include "game/tumbla/screens/ShopItemView.h"

#include "game/tumbla/screens/UiClick.h"

#include "game/core/ShopItemData.h"
#include "game/core/TumblaData.h"
#include "game/tumbla/screens/ShopPopup.h"
#include "game/tumbla/screens/Wardrobe.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

// An empty button field falls back to the Button on this object. The :: reaches the free OnClick,
// which the member of the same name would hide.
void ShopItemView::Awake()
{
    if (!button)
        button = gameObject().GetComponent<Button>();
    ::OnClick(button, *this, &ShopItemView::OnClick);
}

void ShopItemView::Init(const ShopItemData& data, int id, std::shared_ptr<Sprite> sprDot, ShopPopup* shop)
{
    shopPopup = shop;
    skinId = id;
    gameObject().SetActive(true);
    transform().SetLocalScale(Vector3::one());
    const bool owned = Wardrobe::Owns(id);
    if (tickGO)
        tickGO->SetActive(id == Tumbla::Data::GetSkinPlayer());
    if (iconMedium) {
        // The two icons take opposite states: an owned skin has the medium one off and the big one
        // on.
        iconMedium->gameObject().SetActive(!owned);
        iconMedium->sprite = sprDot;
    }
    if (iconBig) {
        iconBig->gameObject().SetActive(owned);
        iconBig->sprite = sprDot;
    }
    if (lbMoney)
        lbMoney->text = std::to_string(data.cost);
    if (lbName)
        lbName->text = data.itemName;
}

void ShopItemView::OnClick()
{
    PlayUiClick();
    if (shopPopup)
        shopPopup->SelectSkin(skinId);
}
