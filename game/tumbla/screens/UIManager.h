#pragma once

#include "game/sdk/SCREEN_CODE.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>

namespace engine {
class Animator;
class CanvasGroup;
class GameObject;
} // namespace engine
class CommandPopup;
class HomeScreen;
class LoseScreen;
class RatePopup;
class RewardScreen;
class SettingPopup;
class ShopPopup;
class WinScreen;

// The one controller of the Tumbla screens and popups of a scene: it switches between them,
// keeps the code of the one in front (traced as "screen" {code, show}), owns the dimming mark
// behind popups, opens the rating prompt once after an early win and shows interstitials behind
// the loading overlay. In the Hivora scene (isNewMode) it shows none of the Tumbla screens and
// serves that mode with OnGame, OnLose and ShowLoadingInter. While it lives it fills the
// advertising layer's ScreenManagerHooks.
class UIManager final : public engine::MonoBehaviour
{
public:
    static inline engine::Ref<UIManager> Instance;

    static constexpr const char* SCENE_GAMEPLAY = "GamePlay";
    // A scene without result screens still moves on: the level reloads this long after its result.
    static constexpr float RELOAD_DELAY = 1.0f; // real seconds
    static constexpr float OVERLAY_FADE = 0.5f; // real seconds, then as long again before the ad
    static constexpr float OVERLAY_HIDE = 0.2f; // real seconds after the ad was asked for
    static constexpr float RATE_DELAY = 0.1f;   // real seconds after the win screen

    // ---- authored ----------------------------------------------------------------------------
    bool isNewMode = false;
    engine::Ref<HomeScreen> homeScreen;
    engine::Ref<WinScreen> winScreen;
    engine::Ref<LoseScreen> loseScreen;
    engine::Ref<RewardScreen> rewardScreen;
    engine::Ref<engine::GameObject> mark;
    engine::Ref<SettingPopup> settingPopup;
    engine::Ref<ShopPopup> shopPopup;
    engine::Ref<CommandPopup> commandPopup;
    engine::Ref<RatePopup> ratePopup;
    engine::Ref<engine::Animator> noAds;
    // The overlay before an interstitial; made on first use when the scene gives none.
    engine::Ref<engine::GameObject> _interLoading;

    // ---- screens -------------------------------------------------------------------------------
    void ShowWin();
    void ShowLose();
    void ShowReward();
    void BackToWin();
    void OnWin();
    void OnLose();
    void OnGame();
    void ShowShopPopup();
    void ShowSettingPopup();
    void ShowCommand();
    void ShowRatePopup();
    void DelayShowRate();
    void OffRatePopup();
    // The shop, settings or command popup is open (the rating prompt does not count).
    bool CheckPopupShow() const;
    void ShowMark();
    void HideMark();
    void ShowNoAds();
    void ShowNotify(const std::string& content);
    // An interstitial, behind the fading overlay when "show_inter_ads_loading" is on;
    // `callBack` (may be empty) gets whether one was shown, on every path.
    void ShowLoadingInter(bool isResume, std::function<void(bool)> callBack);

    SCREEN_CODE CurrentScreen() const { return _currentScreen; }
    void SetCurrentScreen(SCREEN_CODE code);

    // ---- the home screen's buttons ----------------------------------------------------------
    void HideButtonHome();
    void HomeUpdateMoney();
    void HideButtonHint();
    void DeActiveButtonHint();
    bool IsButtonHintActive() const;
    void ActiveHintTut(bool isActive);

    static const char* CodeName(SCREEN_CODE code);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    engine::Routine ReloadLater();
    engine::Routine PrepareNextLevelSoon();
    engine::Routine RateLater();
    void ShowInterBehindOverlay(bool isResume);
    engine::GameObject& InterLoading();

    SCREEN_CODE _currentScreen = SCREEN_CODE::HOME;
    SCREEN_CODE _cacheScreen = SCREEN_CODE::HOME;
    bool mReloading = false;
    // The caller waiting behind the overlay; answered false if this manager goes first.
    std::function<void(bool)> mOverlayCallBack;
    bool mOverlayPending = false;
};
