#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/sdk/SCREEN_CODE.h"

#include <functional>

#include <functional>

// The Tumbla screen manager, as much of it as a level needs to run end to end: the result
// screens, the popups, coins and advertisements are filled in with the screens. Today a result
// is traced ("level_result" {result, level, playLevel}) and the scene "GamePlay" reloads one
// second of real time later; a win first advances the stored level.
class UIManager final : public engine::MonoBehaviour
{
public:
    static inline engine::Ref<UIManager> Instance;

    static constexpr float RELOAD_DELAY = 1.0f; // real seconds
    static constexpr const char* SCENE_GAMEPLAY = "GamePlay";

    // In the Hivora scene the manager serves that mode's navigation and shows no Tumbla screen.
    bool isNewMode = false;

    void ShowWin();
    void ShowLose();
    // The current screen becomes the game (or, for OnLose, the lose) screen; logged.
    void OnGame();
    void OnLose();
    // Shows or hides the home screen's hint tutorial; there is no tutorial object yet.
    void ActiveHintTut(bool isActive);

    SCREEN_CODE CurrentScreen() const { return _currentScreen; }
    // The notice that no advertisement is available; traced as "no_ads".
    void ShowNoAds();
    // An interstitial, behind a plain full-screen overlay when "show_inter_ads_loading" is on;
    // `callBack` (may be empty) gets whether one was shown, on every path.
    void ShowLoadingInter(bool isResume, std::function<void(bool)> callBack);

    // The overlay; made on first use when the scene gives none.
    engine::Ref<engine::GameObject> _interLoading;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool ShowResult(const char* result);
    engine::Routine ReloadLater();
    engine::Routine ShowInterBehindOverlay(bool isResume);
    engine::GameObject& InterLoading();

    SCREEN_CODE _currentScreen = SCREEN_CODE::HOME;
    // The caller waiting behind the overlay; answered false if this manager goes first.
    std::function<void(bool)> mOverlayCallBack;
    bool mOverlayPending = false;
    engine::Routine PrepareNextLevelSoon();

    bool mReloading = false;
};
