#include "game/tumbla/screens/UIManager.h"

#include "game/core/TumblaData.h"
#include "game/sdk/Interstitials.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/QV_Data.h"
#include "game/sdk/ScreenManagerHooks.h"
#include "game/tumbla/flow/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include "engine/scenes/SceneManager.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"

using namespace engine;

using QuorvexSDK::ScreenManagerHooks;

void UIManager::Awake()
{
    Instance = this;
    const Ref<UIManager> self = this;
    ScreenManagerHooks::showNoAds = [self] {
        if (self)
            self->ShowNoAds();
    };
    ScreenManagerHooks::showLoadingInter = [self](bool isResume, std::function<void(bool)> callBack) {
        if (self)
            self->ShowLoadingInter(isResume, std::move(callBack));
        else if (callBack)
            callBack(false);
    };
    ScreenManagerHooks::currentScreen = [self] { return self ? self->CurrentScreen() : SCREEN_CODE::HOME; };
}

void UIManager::OnDestroy()
{
    if (mOverlayPending) {
        mOverlayPending = false;
        if (auto callBack = std::move(mOverlayCallBack))
            callBack(false);
    }
    if (Instance.Get() == this) {
        Instance = nullptr;
        ScreenManagerHooks::Clear();
    }
}

void UIManager::OnGame()
{
    Debug::Log("UIManager: current screen GAME");
}

void UIManager::OnLose()
{
    Debug::Log("UIManager: current screen LOSE");
}

void UIManager::ShowNoAds()
{
    Debug::Log("UIManager: no advertisement is available");
    Trace::Emit("no_ads");
}

void UIManager::ShowLoadingInter(bool isResume, std::function<void(bool)> callBack)
{
    using QuorvexSDK::QV_Data;
    auto* mediation = QuorvexSDK::MediationManager::Instance();
    QuorvexSDK::Interstitials* inter = mediation ? mediation->Inter() : nullptr;
    auto refuse = [&] {
        if (inter)
            inter->Refuse(std::move(callBack), "loading_inter", isResume);
        else if (callBack)
            callBack(false);
    };
    if (!QV_Data::GetBoolData("hien_qc") || !inter || !inter->IsInitialized() ||
        PlayerPrefs::GetInt("start_game", 0) == 0)
        return refuse();
    const int interval = QV_Data::GetIntData("ads_interval");
    Debug::Logf("===> inter loading check inter: time {}   {}", inter->TimeSinceLast(), interval);
    if ((inter->TimeSinceLast() < static_cast<float>(interval) && !isResume) || !inter->IsAdReady())
        return refuse();
    if (!QV_Data::GetBoolData("show_inter_ads_loading")) {
        mediation->ShowInterstitials(isResume, std::move(callBack), "loading_inter");
        return;
    }
    if (mOverlayPending)
        return refuse(); // one overlay at a time
    mOverlayPending = true;
    mOverlayCallBack = std::move(callBack);
    StartCoroutine(ShowInterBehindOverlay(isResume));
}

Routine UIManager::ShowInterBehindOverlay(bool isResume)
{
    auto* mediation = QuorvexSDK::MediationManager::Instance();
    mediation->HideMrec();
    GameObject& overlay = InterLoading();
    overlay.SetActive(true);
    Trace::Emit("inter_loading", {{"shown", true}});
    co_await WaitForSecondsRealtime{1.0f}; // real time: the overlay fades in over a paused game too
    mOverlayPending = false;
    std::function<void(bool)> callBack = std::move(mOverlayCallBack);
    if (auto* again = QuorvexSDK::MediationManager::Instance())
        again->ShowInterstitials(isResume, std::move(callBack), "loading_inter");
    else if (callBack)
        callBack(false);
    co_await WaitForSeconds{0.2f};
    overlay.SetActive(false);
    Trace::Emit("inter_loading", {{"shown", false}});
    if (auto* again = QuorvexSDK::MediationManager::Instance())
        again->ResumeMrec();
}

GameObject& UIManager::InterLoading()
{
    if (GameObject* authored = _interLoading.Get())
        return *authored;
    GameObject& overlay = GameObject::Create("InterLoading");
    overlay.AddComponent<Canvas>().sortingOrder = 1000;
    overlay.AddComponent<RectTransform>().Stretch();
    GameObject& curtain = GameObject::Create("Curtain", &overlay.transform());
    curtain.AddComponent<RectTransform>().Stretch();
    curtain.AddComponent<Image>().color = Color{0.1f, 0.1f, 0.12f, 0.92f};
    overlay.SetActive(false);
    _interLoading = &overlay;
    return overlay;
}

void UIManager::ShowWin()
{
    if (ShowResult("WIN"))
        Tumbla::GameManager::NextLevel();
}

void UIManager::ShowLose()
{
    ShowResult("LOSE");
}

void UIManager::ActiveHintTut(bool isActive)
{
    Debug::Logf("UIManager: hint tutorial {}", isActive ? "on" : "off");
}

// One result per scene: a second call must neither advance the level again nor reload twice.
bool UIManager::ShowResult(const char* result)
{
    if (mReloading) {
        Debug::LogWarning(fmt::format("UIManager: {} after the level's result was shown; ignored", result));
        return false;
    }
    Trace::Emit("level_result",
                {{"result", result}, {"level", Tumbla::Data::GetLevel()}, {"playLevel", Tumbla::Data::GetPlayLevel()}});
    mReloading = true;
    StartCoroutine(ReloadLater());
    StartCoroutine(PrepareNextLevelSoon());
    return true;
}

// The frame after the result (the level has moved on by then), the next level's template is
// read while the result shows: the reload then only builds the scene.
Routine UIManager::PrepareNextLevelSoon()
{
    co_await nullptr;
    if (Tumbla::GameManager::Instance)
        Tumbla::GameManager::PrepareNextLevel();
}

Routine UIManager::ReloadLater()
{
    co_await WaitForSecondsRealtime{RELOAD_DELAY};
    SceneManager::LoadScene(SCENE_GAMEPLAY);
}
