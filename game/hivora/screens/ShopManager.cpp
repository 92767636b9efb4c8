/*
 * Runs the shop on the stored balance, ownership keys and selection, which are read again at every
 * redraw rather than cached. A click reaches Pick, StartDraw or WatchVideoClick; each changes the
 * store at its own decision point, and InitUI or InitBgUI then repaints the items, labels and
 * buttons from it. The flags mDrawing, mAdPending, mFlying and mClosing keep the slow steps (a
 * draw, a video, a coin flight, the closing animation) from being started twice. A draw pays only
 * at its end, a video before its popup.
 */
#include "game/hivora/screens/ShopManager.h"

#include "game/hivora/flow/Data.h"
#include "game/hivora/screens/CoinLabel.h"
#include "game/hivora/screens/PopupManager.h"
#include "game/hivora/screens/SoundController.h"
#include "game/hivora/screens/UINavigation.h"

#include "game/sdk/MediationManager.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/services/Trace.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <climits>
#include <string>

using namespace engine;
using Hivora::Data;

namespace {

void PlayEffect(SoundInfor SoundController::*entry)
{
    if (SoundController* sound = SoundController::Instance.Get())
        SoundController::PlaySoundEffect(sound->*entry);
}

int Balance()
{
    return PlayerPrefs::GetInt(Data::GAME_COIN, 0);
}

void TraceCoins(int before, int after, const std::string& reason)
{
    Trace::Emit("coins", {{"before", before}, {"after", after}, {"reason", reason}, {"mode", "Hivora"}});
}

// The advertisement's coins, paid the moment the network says it was watched.
void PayAdReward()
{
    const int before = Balance();
    // Compares before adding so the sum cannot overflow: 100 becomes 150, while 2147483630 is
    // above the limit of 2147483597 and becomes INT_MAX.
    const int after = before > INT_MAX - ShopManager::AD_REWARD ? INT_MAX : before + ShopManager::AD_REWARD;
    PlayerPrefs::SetInt(Data::GAME_COIN, after);
    TraceCoins(before, after, "hivora_ad");
}

void SetInteractable(Button* button, bool on)
{
    if (button)
        button->SetInteractable(on);
}

void SetSprite(GameObject* object, const std::shared_ptr<Sprite>& sprite)
{
    if (Image* image = object ? object->GetComponent<Image>() : nullptr)
        image->sprite = sprite;
}

// Gives null for a missing object or too few children, which SetSprite accepts, so a badly built
// button loses only that picture. The index must not be negative.
GameObject* ChildOf(GameObject* object, int index)
{
    if (!object || object->transform().childCount() <= index)
        return nullptr;
    return &object->transform().GetChild(index).gameObject();
}

// Null stands for an index outside the list, which lets lists of different lengths be drawn as far
// as they go. The pointer is into the list and lasts only while the list is unchanged.
template <typename T> const T* At(const std::vector<T>& list, int index)
{
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

void Show(GameObject* object, bool on)
{
    if (object)
        object->SetActive(on);
}

const char* TabName(bool skin)
{
    return skin ? "skin" : "bg";
}

} // namespace

// Only the key's presence counts; its value is never read, so even a stored 0 would mean owned.
bool ShopManager::OwnsSkin(int index)
{
    return PlayerPrefs::HasKey(mKey + std::to_string(index));
}

bool ShopManager::OwnsBg(int index)
{
    return PlayerPrefs::HasKey(bgKey + std::to_string(index));
}

void ShopManager::Awake()
{
    // A mismatch is only logged; the buttons are still bound, and At returns null for entries that
    // have no partner.
    if (sprLst.size() != buttonLst.size() || bgList.size() != buttonBgLst.size() || bgLock.size() != bgList.size())
        Debug::LogErrorf("ShopManager '{}': {} skins for {} buttons, {} backgrounds for {} buttons and {} locks",
                         gameObject().name, sprLst.size(), buttonLst.size(), bgList.size(), buttonBgLst.size(),
                         bgLock.size());
    BindButtons();
}

void ShopManager::BindButtons()
{
    const Ref<ShopManager> self(this);
    // The action is a plain function pointer, so the lambdas passed in may capture nothing and get
    // the shop as their argument after the Ref has been checked.
    auto bind = [&self](Button* button, void (*action)(ShopManager&)) {
        if (button)
            button->onClick.AddListener([self, action] {
                if (ShopManager* shop = self.Get())
                    action(*shop);
            });
    };
    // Each listener keeps its own button object. Pick works out the index from it at click time,
    // so a button's place among its siblings has to match its place in the picture lists.
    for (const auto& item : buttonLst)
        if (Button* button = item ? item->GetComponent<Button>() : nullptr)
            button->onClick.AddListener([self, item] {
                if (ShopManager* shop = self.Get())
                    shop->ItemClick(item.Get());
            });
    for (const auto& item : buttonBgLst)
        if (Button* button = item ? item->GetComponent<Button>() : nullptr)
            button->onClick.AddListener([self, item] {
                if (ShopManager* shop = self.Get())
                    shop->BgClick(item.Get());
            });
    bind(purchaseBtn.Get(), [](ShopManager& shop) { shop.UnlockRandom(); });
    bind(adsBtn.Get(), [](ShopManager& shop) { shop.WatchVideoClick(); });
    bind(btnClose.Get(), [](ShopManager& shop) { shop.HideShopClick(); });
    if (toggleSkin)
        toggleSkin->onValueChanged.AddListener([self](bool) {
            if (ShopManager* shop = self.Get())
                shop->ClickTabSkin(true);
        });
    if (toggleBg)
        toggleBg->onValueChanged.AddListener([self](bool) {
            if (ShopManager* shop = self.Get())
                shop->ClickTabBg();
        });
}

void ShopManager::OnEnable()
{
    // A shop hidden in the middle of a step would otherwise come back with its buttons still
    // locked by these flags.
    mDrawing = false;
    mAdPending = false;
    mFlying = false;
    mClosing = false;
    Trace::Emit("screen", {{"code", "HIVORA_SHOP"}, {"show", true}});
    if (content) {
        Transform& body = content->transform();
        body.SetLocalScale({0.0f, 0.0f, 1.0f});
        DOTween::Sequence().Append(DOScale(body, {1.1f, 1.1f, 1.0f}, 0.3f)).Append(DOScale(body, Vector3::one(), 0.1f));
    }
    // The first opening gives away skin 0 and background 0. UpdateBgKey draws the background page,
    // so ClickTabSkin comes last to leave the skin tab open; later openings keep the tab in state.
    if (!mStarted) {
        mStarted = true;
        UpdateKey(0);
        UpdateBgKey(0);
        ClickTabSkin(false);
        return;
    }
    Redraw(state == 0 ? Tab::skin : Tab::bg);
}

void ShopManager::OnDisable()
{
    Trace::Emit("screen", {{"code", "HIVORA_SHOP"}, {"show", false}});
}

void ShopManager::ClickTabSkin(bool playSound)
{
    if (playSound)
        SoundController::ButtonClick();
    state = 0;
    Show(scrollSkin.Get(), true);
    Show(scrollBg.Get(), false);
    InitUI();
}

void ShopManager::ClickTabBg()
{
    SoundController::ButtonClick();
    state = 1;
    Show(scrollSkin.Get(), false);
    Show(scrollBg.Get(), true);
    InitBgUI();
}

// Nothing but the draw itself gives the tabs and the close button back while it runs (a coin
// payout that ends meanwhile redraws the page too).
void ShopManager::SetTabsAndCloseInteractable(bool on)
{
    on = on && !mDrawing;
    if (toggleSkin) {
        toggleSkin->SetInteractable(on);
        // Setting the toggle without notifying keeps this redraw from firing the listener, which
        // would open the tab and redraw again.
        toggleSkin->SetIsOnWithoutNotify(state == 0);
    }
    if (toggleBg) {
        toggleBg->SetInteractable(on);
        toggleBg->SetIsOnWithoutNotify(state != 0);
    }
    // A redraw during the closing animation, such as after a coin flight, must not bring the close
    // button back.
    SetInteractable(btnClose.Get(), on && !mClosing);
}

void ShopManager::SetCoinLabels()
{
    const std::string balance = CoinLabel::Format(Balance());
    for (Text* label : {coinTxt.Get(), coinInHomeTxt.Get()})
        if (label)
            label->text = balance;
}

// Counts by the picture lists, not the buttons, and returns the indexes in rising order: with four
// skins and only 0 and 2 owned it gives 1 and 3.
std::vector<int> ShopManager::LockedOf(Tab tab) const
{
    std::vector<int> locked;
    const int count = static_cast<int>(tab == Tab::skin ? sprLst.size() : bgList.size());
    for (int i = 0; i < count; ++i)
        if (!(tab == Tab::skin ? OwnsSkin(i) : OwnsBg(i)))
            locked.push_back(i);
    return locked;
}

// A draw is offered only for the open tab, only while it has a locked item and the balance
// pays for it, and never while a draw runs.
void ShopManager::RefreshButtons()
{
    const Tab open = state == 0 ? Tab::skin : Tab::bg;
    // A balance of exactly 200 is enough; 199 is not.
    SetInteractable(purchaseBtn.Get(), !mDrawing && Balance() >= PRICE && !LockedOf(open).empty());
    SetInteractable(adsBtn.Get(), !mAdPending && !mFlying);
}

void ShopManager::InitUI()
{
    SetTabsAndCloseInteractable(true);
    SetCoinLabels();
    const int selected = PlayerPrefs::GetInt(Data::GAME_SKIN, 0);
    for (int q = 0; q < static_cast<int>(buttonLst.size()); ++q) {
        GameObject* button = buttonLst[static_cast<size_t>(q)].Get();
        SetSprite(button, q == selected ? selectSpr : unSelectSpr);
        // A locked skin shows its silhouette. If the list is too short the sprite is cleared,
        // whereas InitBgUI leaves the image as it was.
        const auto* look = OwnsSkin(q) ? At(sprLst, q) : At(unknowPlayerSpr, q);
        SetSprite(ChildOf(button, 0), look ? *look : nullptr);
    }
    RefreshButtons();
}

void ShopManager::InitBgUI()
{
    SetTabsAndCloseInteractable(true);
    SetCoinLabels();
    const int selected = PlayerPrefs::GetInt(Data::GAME_BG, 0);
    for (int p = 0; p < static_cast<int>(buttonBgLst.size()); ++p) {
        GameObject* button = buttonBgLst[static_cast<size_t>(p)].Get();
        // Backgrounds show their picture even when locked; ownership decides only whether the
        // bgLock object is visible.
        if (const auto* picture = At(bgList, p))
            SetSprite(ChildOf(button, 0), *picture);
        SetSprite(ChildOf(button, 1), p == selected ? selectBgSpr : unSelectBgSpr);
        SetSprite(ChildOf(button, 2), bgPopupLockSpr);
        if (const auto* lock = At(bgLock, p))
            Show(lock->Get(), !OwnsBg(p));
    }
    RefreshButtons();
}

void ShopManager::ItemClick(GameObject* obj)
{
    Pick(obj, Tab::skin);
}

void ShopManager::BgClick(GameObject* obj)
{
    Pick(obj, Tab::bg);
}

// Selects the item of the tapped button when it is owned; a locked one does nothing.
void ShopManager::Pick(GameObject* obj, Tab tab)
{
    SoundController::ButtonClick();
    if (!obj || mDrawing)
        return;
    const bool skin = tab == Tab::skin;
    const int index = obj->transform().GetSiblingIndex();
    if (!(skin ? OwnsSkin(index) : OwnsBg(index)))
        return;
    PlayerPrefs::SetInt(skin ? Data::GAME_SKIN : Data::GAME_BG, index);
    Trace::Emit("shop_select", {{"tab", TabName(skin)}, {"index", index}});
    Redraw(tab);
}

void ShopManager::Redraw(Tab tab)
{
    if (tab == Tab::skin)
        InitUI();
    else
        InitBgUI();
}

void ShopManager::UpdateKey(int value)
{
    if (!OwnsSkin(value))
        PlayerPrefs::SetInt(mKey + std::to_string(value), 1);
    InitUI();
}

void ShopManager::UpdateBgKey(int value)
{
    if (!OwnsBg(value))
        PlayerPrefs::SetInt(bgKey + std::to_string(value), 1);
    InitBgUI();
}

void ShopManager::UnlockRandom()
{
    // One purchase button serves both tabs, so the open tab decides which draw starts.
    if (state != 0) {
        UnlockBGRandom();
        return;
    }
    SoundController::ButtonClick();
    StartDraw(Tab::skin);
}

void ShopManager::UnlockBGRandom()
{
    SoundController::ButtonClick();
    StartDraw(Tab::bg);
}

void ShopManager::StartDraw(Tab tab)
{
    if (mDrawing || mClosing)
        return;
    // The button's state is not relied on: the store is read again, and a refused draw refreshes
    // the buttons to match. Nothing is charged here; FinishDraw does that.
    if (LockedOf(tab).empty() || Balance() < PRICE) {
        Debug::Logf("ShopManager: no draw on the {} tab: {} locked, {} coins", TabName(tab == Tab::skin),
                    LockedOf(tab).size(), Balance());
        RefreshButtons();
        return;
    }
    // Set before the two calls below, because RefreshButtons reads it to disable the purchase
    // button.
    mDrawing = true;
    SetTabsAndCloseInteractable(false);
    RefreshButtons();
    StartCoroutine(DrawRoutine(tab));
}

void ShopManager::HighlightSkin(int index, bool on)
{
    if (const auto* button = At(buttonLst, index))
        SetSprite(button->Get(), on ? randomSpr : unSelectSpr);
}

void ShopManager::HighlightBg(int index, bool on)
{
    if (const auto* button = At(buttonBgLst, index)) {
        SetSprite(ChildOf(button->Get(), 1), unSelectBgSpr);
        SetSprite(ChildOf(button->Get(), 2), on ? randomSpr : bgPopupLockSpr);
    }
}

Routine ShopManager::DrawRoutine(Tab tab)
{
    // The list is taken once so the highlight order stays fixed through all rounds. Three locked
    // items take about 9 x 3 x 0.1 = 2.7 seconds for skins and 5 x 3 x 0.1 = 1.5 seconds for
    // backgrounds.
    const std::vector<int> locked = LockedOf(tab);
    const int rounds = tab == Tab::skin ? SKIN_ROUNDS : BG_ROUNDS;
    for (int round = 0; round < rounds; ++round)
        for (int index : locked) {
            PlayEffect(&SoundController::RandomSkin);
            tab == Tab::skin ? HighlightSkin(index, true) : HighlightBg(index, true);
            co_await WaitForSeconds{HIGHLIGHT_STEP};
            tab == Tab::skin ? HighlightSkin(index, false) : HighlightBg(index, false);
        }
    FinishDraw(tab, LockedOf(tab));
}

// Re-checks what the draw began with: the balance and the locked items are read again, so the
// draw either buys one locked item, chosen uniformly, or buys nothing.
void ShopManager::FinishDraw(Tab tab, const std::vector<int>& locked)
{
    // Cleared first, or the Redraw at the end would leave the tabs and the close button disabled.
    mDrawing = false;
    const bool skin = tab == Tab::skin;
    const int before = Balance();
    if (locked.empty() || before < PRICE) {
        Debug::LogWarningf("ShopManager: the {} draw bought nothing: {} locked, {} coins", TabName(skin), locked.size(),
                           before);
    } else {
        const int won = locked[static_cast<size_t>(Random::Range(0, static_cast<int>(locked.size())))];
        {
            // The braces end the batch before anything is traced or shown. With 250 coins and skin
            // 5 drawn, it holds a balance of 50, shop_item_5 = 1 and the selected skin 5.
            PlayerPrefs::Batch batch;
            PlayerPrefs::SetInt(Data::GAME_COIN, before - PRICE);
            PlayerPrefs::SetInt((skin ? mKey : bgKey) + std::to_string(won), 1);
            PlayerPrefs::SetInt(skin ? Data::GAME_SKIN : Data::GAME_BG, won);
        }
        TraceCoins(before, before - PRICE, std::string("hivora_") + TabName(skin) + "_" + std::to_string(won));
        Trace::Emit("shop_unlock", {{"tab", TabName(skin)}, {"index", won}});
        const auto* picture = At(skin ? sprLst : bgList, won);
        if (!popup)
            Debug::LogWarningf("ShopManager '{}': no popup to show the new item", gameObject().name);
        else if (skin)
            popup->ShowContent3(picture ? *picture : nullptr);
        else
            popup->ShowContent4(picture ? *picture : nullptr);
        PlayEffect(&SoundController::GetIems);
    }
    Redraw(tab);
}

void ShopManager::WatchVideoClick()
{
    if (mAdPending || mFlying)
        return;
    QuorvexSDK::MediationManager* mediation = QuorvexSDK::MediationManager::Instance();
    if (!mediation) {
        Debug::LogWarning("ShopManager: no advertisement layer; no coins for a video");
        return;
    }
    // Set before the request, so that a callback arriving at once clears it instead of being
    // overwritten.
    mAdPending = true;
    RefreshButtons();
    // Shared by every copy of the callback, so a second report for the same video pays nothing.
    auto paid = std::make_shared<bool>(false);
    mediation->ShowRewarded(
        [self = Ref<ShopManager>(this), paid](bool watched) {
            const bool pays = watched && !*paid;
            if (pays) {
                *paid = true;
                // Paid before the shop is looked up, so a shop destroyed meanwhile does not cost
                // the player the coins.
                PayAdReward();
            }
            ShopManager* shop = self.Get();
            if (!shop)
                return;
            shop->mAdPending = false;
            if (pays)
                shop->OnRewarded();
            else
                shop->RefreshButtons();
        },
        "hivora_shop");
    SoundController::ButtonClick();
}

// The coins are already paid: the popup's claim (taken once) only starts the coin flight.
void ShopManager::OnRewarded()
{
    // A hidden shop shows nothing of the payment; its next opening reads the new balance from the
    // store.
    if (!gameObject().activeInHierarchy())
        return;
    if (!popup) {
        Debug::LogWarningf("ShopManager '{}': no popup to show the reward", gameObject().name);
        SpawnCoin();
        return;
    }
    popup->OnShow(AD_REWARD, [self = Ref<ShopManager>(this)] {
        if (ShopManager* shop = self.Get())
            shop->SpawnCoin();
    });
    RefreshButtons();
}

void ShopManager::SpawnCoin()
{
    // The claim can come after the shop was hidden or while coins are still flying; either way no
    // new flight starts.
    if (mFlying || !gameObject().activeInHierarchy())
        return;
    mFlying = true;
    RefreshButtons();
    StartCoroutine(CoinFlight());
}

Routine ShopManager::CoinFlight()
{
    // Ten coins leave 0.1 seconds apart, so the loop takes about a second, with the sound on the
    // even ones, five in all. Missing scene references drop the coins but keep the timing and the
    // sound.
    for (int i = 0; i < FLYING_COINS; ++i) {
        if (coin && startCoin && coinTrs) {
            if (GameObject* flying = Instantiate(coin.Get(), &transform())) {
                flying->SetActive(true);
                flying->transform().SetLocalScale(Vector3::one());
                flying->transform().SetPosition(startCoin->position());
                DOMove(flying->transform(), coinTrs->position(), 0.3f)
                    .SetEase(Ease::InFlash)
                    .OnComplete([landed = Ref<GameObject>(flying)] { Destroy(landed.Get()); });
            }
        }
        if (i % 2 == 0)
            PlayEffect(&SoundController::HitCoin);
        co_await WaitForSeconds{0.1f};
    }
    mFlying = false;
    // Brings the coin labels up to the balance paid earlier. It repaints the skin items even on
    // the background tab, but takes the open tab from state and so does not switch it.
    InitUI();
}

void ShopManager::HideShopClick()
{
    // Closing waits for a draw to finish, as the purchase is made only at the end of DrawRoutine.
    if (mClosing || mDrawing)
        return;
    mClosing = true;
    SetInteractable(btnClose.Get(), false);
    SoundController::ButtonClick();
    auto close = [self = Ref<ShopManager>(this)] {
        ShopManager* shop = self.Get();
        if (!shop)
            return;
        shop->gameObject().SetActive(false);
        if (UINavigation* nav = UINavigation::Instance.Get())
            nav->ShowSkeleton();
    };
    if (!content) {
        close();
        return;
    }
    Transform& body = content->transform();
    DOTween::Sequence()
        .Append(DOScale(body, {1.1f, 1.1f, 1.0f}, 0.1f))
        .Append(DOScale(body, {0.5f, 0.5f, 1.0f}, 0.25f))
        .OnComplete(close);
}
