/*
 * Builds and refreshes the skin list and handles buying and equipping. Show runs InitUI, which
 * makes views from the template where there are none and fills them from GameData::ShopConfig. A
 * tap comes back from a view through SelectSkin, which changes the stored data and calls InitUI
 * again, so ticks and icons follow the data. Skin ids start at 1, while the config, sprites and
 * views are indexed from 0.
 */
#include "game/tumbla/screens/ShopPopup.h"

#include "game/tumbla/screens/UiClick.h"

#include "game/core/GameData.h"
#include "game/core/TumblaData.h"
#include "game/tumbla/screens/Coins.h"
#include "game/tumbla/screens/CommandPopup.h"
#include "game/tumbla/screens/ShopItemView.h"
#include "game/tumbla/screens/UIManager.h"
#include "game/tumbla/screens/Wardrobe.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

using namespace engine;

void ShopPopup::Awake()
{
    OnClick(btnClose, *this, &ShopPopup::ClickButtonClose);
}

void ShopPopup::Show()
{
    BasePopup::Show();
    InitUI();
}

void ShopPopup::InitUI()
{
    const std::vector<ShopItemData>& config = GameData::ShopConfig();
    if (!shopItemView) {
        Debug::LogError("ShopPopup: no item view template; the shop shows no skins");
        return;
    }
    for (size_t i = 0; i < config.size(); ++i) {
        // A view made earlier is reused; a slot whose view is gone is filled again in place.
        if (i >= listShopItem.size() || !listShopItem[i]) {
            GameObject* copy = Instantiate(&shopItemView->gameObject(), shopItemView->transform().parent());
            ShopItemView* view = copy ? copy->GetComponent<ShopItemView>() : nullptr;
            if (!view)
                return;
            copy->name = "ShopItem" + std::to_string(i + 1);
            if (auto* place = copy->GetComponent<RectTransform>()) {
                // At least one column, since zero would make the % and / below divide by zero.
                // With 3 columns and spacing 190 by 230, i = 4 falls in column 4 % 3 = 1 and row 4
                // / 3 = 1: x grows by 190 and y drops by 230.
                const int perRow = std::max(1, columns);
                const auto* from = shopItemView->gameObject().GetComponent<RectTransform>();
                const Vector2 origin = from ? from->anchoredPosition : Vector2{};
                place->anchoredPosition = {origin.x + itemSpacing.x * static_cast<float>(static_cast<int>(i) % perRow),
                                           origin.y - itemSpacing.y * static_cast<float>(static_cast<int>(i) / perRow)};
            }
            if (i < listShopItem.size())
                listShopItem[i] = view;
            else
                listShopItem.emplace_back(view);
        }
        // A skin beyond the end of spriteDot gets a null sprite instead of an out-of-range read.
        listShopItem[i]->Init(config[i], static_cast<int>(i) + 1, i < spriteDot.size() ? spriteDot[i] : nullptr, this);
    }
}

void ShopPopup::SelectSkin(int skinId)
{
    const std::vector<ShopItemData>& config = GameData::ShopConfig();
    if (skinId < 1 || skinId > static_cast<int>(config.size()))
        return;
    if (Wardrobe::Owns(skinId)) {
        Tumbla::Data::SetSkinPlayer(skinId);
        Trace::Emit("skin", {{"id", skinId}, {"equipped", true}});
        InitUI();
        return;
    }
    const int cost = config[static_cast<size_t>(skinId - 1)].cost;
    // Coins equal to the cost are enough: 100 coins buy a skin that costs 100.
    if (Tumbla::Data::GetMoney() < cost) {
        if (UIManager* ui = UIManager::Instance.Get(); ui && ui->commandPopup)
            ui->commandPopup->Show();
        return;
    }
    {
        // Paid and owned together, or neither.
        PlayerPrefs::Batch batch;
        Wardrobe::Add(skinId);
        Coins::Add(-cost, "skin_" + std::to_string(skinId));
        Tumbla::Data::SetSkinPlayer(skinId);
    }
    Trace::Emit("skin", {{"id", skinId}, {"equipped", true}});
    // The price has just been taken, so the home screen's coins are refreshed too.
    if (UIManager* ui = UIManager::Instance.Get())
        ui->HomeUpdateMoney();
    InitUI();
}

void ShopPopup::ClickButtonClose()
{
    PlayUiClick();
    Hide();
}
