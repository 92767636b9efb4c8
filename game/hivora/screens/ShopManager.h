#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
class Toggle;
class Transform;
} // namespace engine

class PopupManager;

// The Hivora shop: two tabs, pet skins and backgrounds. Owned items are picked for free; locked
// ones are won only at random, 200 coins a draw, which highlights the locked items of the open
// tab in turn and then unlocks one of them, chosen uniformly, and selects it. A rewarded
// advertisement pays 50 coins. Ownership is "shop_item_" + index / "shop_bg_" + index (present
// means owned), the choice "game_skin" / "game_bg", the balance "game_coin".
//
// Coins are moved only where the decision is made: a draw takes its 200 in one store batch with
// the item it unlocks, and an advertisement's 50 are paid in its rewarded callback, once, even
// when the shop was closed meanwhile. The reward popup's claim and the coins flying to the
// counter only show what was already paid. The popups are the mode's own (`popup`): the reward
// with its claim after a video, the new skin or background after a draw.
class ShopManager final : public engine::MonoBehaviour
{
public:
    static constexpr const char* mKey = "shop_item_";
    static constexpr const char* bgKey = "shop_bg_";
    static constexpr int PRICE = 200;
    static constexpr int AD_REWARD = 50;
    static constexpr int SKIN_ROUNDS = 9;
    static constexpr int BG_ROUNDS = 5;
    static constexpr float HIGHLIGHT_STEP = 0.1f; // seconds of game time
    static constexpr int FLYING_COINS = 10;

    // ---- authored (scene) --------------------------------------------------------------
    std::vector<std::shared_ptr<engine::Sprite>> sprLst;
    std::vector<std::shared_ptr<engine::Sprite>> bgList;
    // One per skin: its own image is the selection frame, its first child the skin (or, while
    // locked, its silhouette). The skin's index is the button's place among its siblings.
    std::vector<engine::Ref<engine::GameObject>> buttonLst;
    // One per background: child 1 is the selection frame, child 2 the lock or highlight mark.
    std::vector<engine::Ref<engine::GameObject>> buttonBgLst;
    std::vector<engine::Ref<engine::GameObject>> bgLock;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Button> purchaseBtn;
    engine::Ref<engine::Button> adsBtn;
    engine::Ref<engine::Button> btnClose;
    std::shared_ptr<engine::Sprite> selectSpr, unSelectSpr, selectBgSpr, unSelectBgSpr, bgPopupLockSpr;
    std::vector<std::shared_ptr<engine::Sprite>> unknowPlayerSpr;
    std::shared_ptr<engine::Sprite> randomSpr, randomBgSpr;
    engine::Ref<engine::Text> coinTxt;
    engine::Ref<engine::Text> coinInHomeTxt;
    engine::Ref<engine::Transform> startCoin;
    engine::Ref<engine::Transform> coinTrs;
    engine::Ref<engine::GameObject> coin;
    engine::Ref<engine::Toggle> toggleSkin;
    engine::Ref<engine::Toggle> toggleBg;
    engine::Ref<engine::GameObject> scrollSkin;
    engine::Ref<engine::GameObject> scrollBg;
    engine::Ref<PopupManager> popup;

    // ---- run-time state -------------------------------------------------------------------
    int state = 0; // the open tab: 0 skins, 1 backgrounds

    void ClickTabSkin(bool playSound);
    void ClickTabBg();
    void ItemClick(engine::GameObject* obj);
    void BgClick(engine::GameObject* obj);
    void UnlockRandom();
    void UnlockBGRandom();
    void WatchVideoClick();
    void HideShopClick();
    void SpawnCoin();
    void UpdateKey(int value);
    void UpdateBgKey(int value);
    void InitUI();
    void InitBgUI();

    // Whether skin or background `index` is owned.
    static bool OwnsSkin(int index);
    static bool OwnsBg(int index);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Tab { skin, bg };

    void BindButtons();
    void Pick(engine::GameObject* obj, Tab tab);
    void Redraw(Tab tab);
    void SetTabsAndCloseInteractable(bool on);
    void RefreshButtons();
    std::vector<int> LockedOf(Tab tab) const;
    void StartDraw(Tab tab);
    engine::Routine DrawRoutine(Tab tab);
    void HighlightSkin(int index, bool on);
    void HighlightBg(int index, bool on);
    void FinishDraw(Tab tab, const std::vector<int>& locked);
    void OnRewarded();
    engine::Routine CoinFlight();
    void SetCoinLabels();

    bool mStarted = false;
    bool mDrawing = false;
    bool mAdPending = false;
    bool mFlying = false;
    bool mClosing = false;
};
