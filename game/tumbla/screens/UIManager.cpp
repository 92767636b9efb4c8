/*
 * Directs the screens of a scene: it records which one is current, shows results and popups, and
 * runs the interstitial behind a loading overlay. Awake publishes the instance and the
 * ScreenManagerHooks, and Start brings up the home screen. ShowWin and ShowLose each accept a
 * result once, show it and have the next level prepared. An interstitial request waits in
 * mOverlayPending and mOverlayCallBack until the overlay has faded in, and OnDestroy answers it if
 * the manager goes first. Screens and popups are optional references, checked before use.
 */
#include "game/tumbla/screens/UIManager.h"

#include "game/core/TumblaData.h"
#include "game/sdk/Interstitials.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/QV_Data.h"
#include "game/sdk/ScreenManagerHooks.h"
#include "game/tumbla/flow/GameManager.h"
#include "game/tumbla/screens/Coins.h"
#include "game/tumbla/screens/CommandPopup.h"
#include "game/tumbla/screens/HomeScreen.h"
#include "game/tumbla/screens/LoseScreen.h"
#include "game/tumbla/screens/RatePopup.h"
#include "game/tumbla/screens/RewardScreen.h"
#include "game/tumbla/screens/ScreenAds.h"
#include "game/tumbla/screens/SettingPopup.h"
#include "game/tumbla/screens/ShopPopup.h"
#include "game/tumbla/screens/WinScreen.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/DOVirtual.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

using QuorvexSDK::ScreenManagerHooks;

const char* UIManager::CodeName(SCREEN_CODE code)
{
    switch (code) {
    case SCREEN_CODE::HOME:
        return "HOME";
    case SCREEN_CODE::GAME:
        return "GAME";
    case SCREEN_CODE::LOSE:
        return "LOSE";
    case SCREEN_CODE::WIN:
        return "WIN";
    case SCREEN_CODE::REWARD:
        return "REWARD";
    case SCREEN_CODE::SHOP:
        return "SHOP";
    case SCREEN_CODE::RATE:
        return "RATE";
    }
    // Reached only by a value outside the listed codes, so the log and the trace still get a
    // printable string.
    return "?";
}

// The hooks hold a Ref, not a bare pointer, because they can be called after this manager is gone.
// They then show nothing, answer false and report HOME.
void UIManager::Awake()
{
    Instance = this;
    const Ref<UIManager> self = this;
    ScreenManagerHooks::showNoAds = [self] {
        if (self)
            self->ShowNoAds();
    };
    // The callback is answered even without a manager, so a caller that waits for it is not left
    // hanging.
    ScreenManagerHooks::showLoadingInter = [self](bool isResume, std::function<void(bool)> callBack) {
        if (self)
            self->ShowLoadingInter(isResume, std::move(callBack));
        else if (callBack)
            callBack(false);
    };
    ScreenManagerHooks::currentScreen = [self] { return self ? self->CurrentScreen() : SCREEN_CODE::HOME; };
}

void UIManager::Start()
{
    // In the new mode nothing below runs: no pending coins, no medium rectangle and no home screen
    // from here.
    if (isNewMode)
        return;
    Coins::CreditPending();
    ScreenAds::ShowMrec(false);
    SetCurrentScreen(SCREEN_CODE::HOME);
    if (homeScreen)
        homeScreen->Show();
    // The casts give the three screens one pointer type for the list; an empty reference stays
    // null and is skipped.
    for (BaseScreen* screen : {static_cast<BaseScreen*>(winScreen.Get()), static_cast<BaseScreen*>(loseScreen.Get()),
                               static_cast<BaseScreen*>(rewardScreen.Get())})
        if (screen)
            screen->Hide();
}

void UIManager::OnDestroy()
{
    // A request still waiting behind the overlay gets its answer now, since the delayed step will
    // find no manager to take it from. The flag is cleared before the callback runs.
    if (mOverlayPending) {
        mOverlayPending = false;
        if (auto callBack = std::move(mOverlayCallBack))
            callBack(false);
    }
    // If another manager has taken over, the instance and the hooks are its own and must not be
    // cleared here.
    if (Instance.Get() == this) {
        Instance = nullptr;
        ScreenManagerHooks::Clear();
    }
}

void UIManager::OnApplicationFocus(bool hasFocus)
{
    if (hasFocus && ratePopup)
        ratePopup->OnFocusReturn();
}

void UIManager::SetCurrentScreen(SCREEN_CODE code)
{
    _currentScreen = code;
    // The shop and the rating prompt trace themselves as they open and close.
    if (code != SCREEN_CODE::SHOP && code != SCREEN_CODE::RATE)
        Trace::Emit("screen", {{"code", CodeName(code)}, {"show", true}});
}

// ---- results ----------------------------------------------------------------------------------------

void UIManager::ShowWin()
{
    // REWARD counts as well, because the reward screen belongs to a win already taken. mReloading
    // covers the delay before a reload, when a further result would come too late.
    if (mReloading || _currentScreen == SCREEN_CODE::WIN || _currentScreen == SCREEN_CODE::REWARD) {
        Debug::LogWarning("UIManager: a second win for this level; ignored");
        return;
    }
    // Traced before anything below moves the level on, so the finished level is the one recorded.
    Trace::Emit("level_result",
                {{"result", "WIN"}, {"level", Tumbla::Data::GetLevel()}, {"playLevel", Tumbla::Data::GetPlayLevel()}});
    SetCurrentScreen(SCREEN_CODE::WIN);
    if (homeScreen)
        homeScreen->Hide();
    if (!winScreen) {
        Debug::LogError("UIManager: the scene has no win screen; the next level loads");
        // With no win screen to do it, the level is moved on here; the delayed reload then loads
        // the new one.
        Tumbla::GameManager::NextLevel();
        mReloading = true;
        StartCoroutine(ReloadLater());
        return;
    }
    winScreen->Show();
    StartCoroutine(PrepareNextLevelSoon());
    // The prompt needs a status still at 0, a level of 3 or more and the "rating_popup" flag.
    // RateLater sets the status to 1, so later wins do not ask again.
    if (Tumbla::Data::GetRateViewStatus() == 0 && Tumbla::Data::GetLevel() > 2 &&
        QuorvexSDK::QV_Data::GetBoolData("rating_popup"))
        DelayShowRate();
}

void UIManager::ShowLose()
{
    if (mReloading || _currentScreen == SCREEN_CODE::LOSE) {
        Debug::LogWarning("UIManager: a second loss for this level; ignored");
        return;
    }
    Trace::Emit("level_result",
                {{"result", "LOSE"}, {"level", Tumbla::Data::GetLevel()}, {"playLevel", Tumbla::Data::GetPlayLevel()}});
    SetCurrentScreen(SCREEN_CODE::LOSE);
    if (homeScreen)
        homeScreen->Hide();
    // The guard above turns down only a second loss, so a win screen may still be up and has to
    // make way.
    if (winScreen)
        winScreen->Hide();
    if (!loseScreen) {
        Debug::LogError("UIManager: the scene has no lose screen; the level reloads");
        // NextLevel is not called here, unlike in ShowWin, so the same level comes back.
        mReloading = true;
        StartCoroutine(ReloadLater());
        return;
    }
    loseScreen->Show();
    StartCoroutine(PrepareNextLevelSoon());
}

// The frame after the result (a win has moved the level on by then), the next level's template
// is read while the result shows: the reload then only builds the scene.
Routine UIManager::PrepareNextLevelSoon()
{
    co_await nullptr;
    if (Tumbla::GameManager::Instance)
        Tumbla::GameManager::PrepareNextLevel();
}

Routine UIManager::ReloadLater()
{
    // Waits in real time, so a paused game cannot hold the reload back.
    co_await WaitForSecondsRealtime{RELOAD_DELAY};
    SceneManager::LoadScene(SCENE_GAMEPLAY);
}

void UIManager::ShowReward()
{
    SetCurrentScreen(SCREEN_CODE::REWARD);
    if (rewardScreen)
        rewardScreen->Show();
}

// Restores only the screen code after the reward; the win screen itself is not touched here.
void UIManager::BackToWin()
{
    SetCurrentScreen(SCREEN_CODE::WIN);
}

void UIManager::OnWin()
{
    SetCurrentScreen(SCREEN_CODE::WIN);
}

void UIManager::OnLose()
{
    SetCurrentScreen(SCREEN_CODE::LOSE);
}

void UIManager::OnGame()
{
    SetCurrentScreen(SCREEN_CODE::GAME);
}

// ---- popups ---------------------------------------------------------------------------------------

void UIManager::ShowShopPopup()
{
    // SetCurrentScreen changes the code but leaves the trace of SHOP to the popup.
    SetCurrentScreen(SCREEN_CODE::SHOP);
    if (shopPopup)
        shopPopup->Show();
}

// Leaves the screen code alone, as ShowCommand does, so the current screen stays the one beneath
// the popup.
void UIManager::ShowSettingPopup()
{
    if (settingPopup)
        settingPopup->Show();
}

void UIManager::ShowCommand()
{
    if (commandPopup)
        commandPopup->Show();
}

void UIManager::ShowRatePopup()
{
    SetCurrentScreen(SCREEN_CODE::RATE);
    if (ratePopup)
        ratePopup->Show();
}

void UIManager::DelayShowRate()
{
    StartCoroutine(RateLater());
}

Routine UIManager::RateLater()
{
    co_await WaitForSecondsRealtime{RATE_DELAY};
    // Taken after the delay, as the player may have gone from WIN to REWARD meanwhile, and before
    // ShowRatePopup overwrites the code with RATE. OffRatePopup goes back to this value.
    _cacheScreen = _currentScreen;
    ShowRatePopup();
    Tumbla::Data::SetRateViewStatus(1);
}

void UIManager::OffRatePopup()
{
    Debug::Logf("===> MREC off rate:{}", CodeName(_cacheScreen));
    SetCurrentScreen(_cacheScreen);
    // The medium rectangle is asked for again only when the reward screen is what the prompt
    // uncovers.
    if (rewardScreen && rewardScreen->gameObject().activeInHierarchy())
        ScreenAds::ShowMrec(true);
}

// The rating prompt is not counted: only the shop, the settings and the command popup make this
// true.
bool UIManager::CheckPopupShow() const
{
    return (shopPopup && shopPopup->IsOpen()) || (settingPopup && settingPopup->IsOpen()) ||
           (commandPopup && commandPopup->IsOpen());
}

void UIManager::ShowMark()
{
    if (mark)
        mark->SetActive(true);
}

void UIManager::HideMark()
{
    if (mark)
        mark->SetActive(false);
}

void UIManager::ShowNoAds()
{
    Debug::Log("UIManager: no advertisement is available");
    Trace::Emit("no_ads");
    if (noAds)
        noAds->SetTrigger("show");
}

void UIManager::ShowNotify(const std::string&) {}

// ---- the home screen ------------------------------------------------------------------------------

void UIManager::HideButtonHome()
{
    if (homeScreen)
        homeScreen->HideButton();
}

// ShopPopup::SelectSkin calls this after a purchase to bring the displayed coins up to date.
void UIManager::HomeUpdateMoney()
{
    if (homeScreen)
        homeScreen->UpdateMoney();
}

void UIManager::HideButtonHint()
{
    if (homeScreen)
        homeScreen->HideButtonHint();
}

void UIManager::DeActiveButtonHint()
{
    if (homeScreen)
        homeScreen->DeActiveHint();
}

// Without a home screen the answer is false.
bool UIManager::IsButtonHintActive() const
{
    return homeScreen && homeScreen->IsButtonHintActive();
}

void UIManager::ActiveHintTut(bool isActive)
{
    if (homeScreen)
        homeScreen->ActiveHintTut(isActive);
}

// ---- the loading interstitial -----------------------------------------------------------------------

void UIManager::ShowLoadingInter(bool isResume, std::function<void(bool)> callBack)
{
    using QuorvexSDK::QV_Data;
    auto* mediation = ScreenAds::Live();
    QuorvexSDK::Interstitials* inter = mediation ? mediation->Inter() : nullptr;
    // Moves callBack out by reference, so it may run only once; every use returns at once. It goes
    // through Interstitials when there is one and otherwise answers false directly.
    auto refuse = [&] {
        if (inter)
            inter->Refuse(std::move(callBack), "loading_inter", isResume);
        else if (callBack)
            callBack(false);
    };
    // The null test on inter must come before IsInitialized. start_game is 0 when it was never
    // stored, which also refuses.
    if (!QV_Data::GetBoolData("hien_qc") || !inter || !inter->IsInitialized() ||
        PlayerPrefs::GetInt("start_game", 0) == 0)
        return refuse();
    const int interval = QV_Data::GetIntData("ads_interval");
    Debug::Logf("===> inter loading check inter: time {}   {}", inter->TimeSinceLast(), interval);
    // A resume skips the interval but not the readiness test. With an interval of 30 and 12
    // seconds since the last one, a normal request is refused and a resume goes on if an
    // advertisement is ready.
    if ((inter->TimeSinceLast() < static_cast<float>(interval) && !isResume) || !inter->IsAdReady())
        return refuse();
    if (mOverlayPending)
        return refuse(); // one overlay at a time
    // Without the overlay the request goes straight to the mediation layer, which takes over the
    // callback.
    if (!QV_Data::GetBoolData("show_inter_ads_loading")) {
        mediation->ShowInterstitials(isResume, std::move(callBack), "loading_inter");
        return;
    }
    // Flag and callback are stored before the overlay starts, because its delayed step and
    // OnDestroy both look for them here.
    mOverlayPending = true;
    mOverlayCallBack = std::move(callBack);
    ShowInterBehindOverlay(isResume);
}

// Every step runs on real time: a popup's pause must neither hold the interstitial back nor keep
// the overlay up over the game.
void UIManager::ShowInterBehindOverlay(bool isResume)
{
    ScreenAds::HideMrec();
    GameObject& overlay = InterLoading();
    CanvasGroup* group = overlay.GetComponent<CanvasGroup>();
    // An authored overlay may have no CanvasGroup, and the fade needs one.
    if (!group)
        group = &overlay.AddComponent<CanvasGroup>();
    // Stops a fade left from an earlier run, which would otherwise fight with the alpha set below.
    // It is found by the group, which the new fade also sets as its target.
    DOTween::Kill(group);
    group->alpha = 0.0f;
    overlay.SetActive(true);
    Trace::Emit("inter_loading", {{"shown", true}});
    // The overlay can be destroyed with its scene while the delayed calls still wait, so they hold
    // a Ref and check it.
    const Ref<GameObject> held = &overlay;
    auto hide = [held] {
        if (!held)
            return;
        held->SetActive(false);
        Trace::Emit("inter_loading", {{"shown", false}});
        ScreenAds::ResumeMrec();
    };
    // The caller waits in this manager: if it goes first (a reload), OnDestroy answers false and
    // no advertisement is asked for.
    auto show = [self = Ref<UIManager>(this), isResume, hide]() {
        UIManager* ui = self.Get();
        if (!ui || !ui->mOverlayPending) {
            hide();
            return;
        }
        // Cleared, and the callback moved out, before the advertisement is asked for: OnDestroy
        // can then no longer answer the same request a second time.
        ui->mOverlayPending = false;
        std::function<void(bool)> callBack = std::move(ui->mOverlayCallBack);
        if (auto* mediation = ScreenAds::Live())
            mediation->ShowInterstitials(isResume, std::move(callBack), "loading_inter");
        else if (callBack)
            callBack(false);
        // The overlay stays for OVERLAY_HIDE after the request, then goes and lets the medium
        // rectangle resume.
        DOVirtual::DelayedCall(OVERLAY_HIDE, hide, true);
    };
    // The request follows after twice OVERLAY_FADE: once for the fade itself and once more with
    // the overlay fully opaque.
    DOFade(*group, 1.0f, OVERLAY_FADE).SetUpdate(true).SetTarget(*group).OnComplete([show] {
        DOVirtual::DelayedCall(OVERLAY_FADE, show, true);
    });
}

// Returns the overlay set in content or, failing that, builds a full-screen curtain once and keeps
// it for later calls.
GameObject& UIManager::InterLoading()
{
    if (GameObject* authored = _interLoading.Get())
        return *authored;
    GameObject& overlay = GameObject::Create("InterLoading");
    // A high order draws the overlay above canvases with lower ones.
    overlay.AddComponent<Canvas>().sortingOrder = 1000;
    overlay.AddComponent<RectTransform>().Stretch();
    GameObject& curtain = GameObject::Create("Curtain", &overlay.transform());
    curtain.AddComponent<RectTransform>().Stretch();
    curtain.AddComponent<Image>().color = Color{0.1f, 0.1f, 0.12f, 0.92f};
    // Left inactive, so it does not appear before ShowInterBehindOverlay has set its alpha to 0.
    overlay.SetActive(false);
    _interLoading = &overlay;
    return overlay;
}
