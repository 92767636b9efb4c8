/*
 * Drives the Hivora panels and level starts from button taps. A typical handler takes mMultiTouch
 * through Guard(), plays the click and hands a callback to one of two fade routines; the callback
 * then switches panels and may ask the game manager for a level. StartTransition and
 * ShowResultPanel keep their coroutine handles in mPending, so that an in-game replay can cancel
 * them before it starts its own. ShowPanel also works out whether the home view shows.
 */
#include "game/hivora/screens/UINavigation.h"
#include "game/sdk/MediationManager.h"

#include "game/hivora/flow/Data.h"
#include "game/hivora/flow/GameManager.h"
#include "game/hivora/screens/ResultUIMananger.h"
#include "game/hivora/screens/SoundController.h"

#include "game/core/CONFIG.h"
#include "game/sdk/CollapsibleBanner.h"
#include "game/sdk/QV_Data.h"
#include "game/tumbla/screens/LoseScreen.h"
#include "game/tumbla/screens/UIManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"
#include "engine/ui/Image.h"

#include <cmath>
#include <initializer_list>

using namespace engine;
using Hivora::Data;
using Hivora::GameManager;
using Hivora::GameStage;

namespace {

GameManager* Game()
{
    return GameManager::Instance.Get();
}

void StopEffects()
{
    SoundController::StopSoundEffect();
}

// Takes a pointer to member, so a caller can name a catalogue entry without holding a controller;
// with no Instance nothing is read or played.
void PlayMusic(SoundInfor SoundController::*entry)
{
    if (SoundController* sound = SoundController::Instance.Get())
        SoundController::PlayBackgroundSound(&(sound->*entry), false);
}

} // namespace

void UINavigation::Awake()
{
    if (!Instance)
        Instance = this;
    Debug::Logf("awake:{}", gameObject().name);
    // The hook holds a Ref and resolves it when called, so a replay asked for after this object
    // has gone does nothing instead of using a dead pointer.
    LoseScreen::onNewModeReplay = [self = Ref<UINavigation>(this)] {
        if (UINavigation* nav = self.Get())
            nav->ReplayInGameClick();
    };
}

void UINavigation::OnDestroy()
{
    if (Instance.Get() == this) {
        Instance = nullptr;
        LoseScreen::onNewModeReplay = nullptr;
    }
}

void UINavigation::OnEnable()
{
    if (mEnabledOnce)
        return;
    mEnabledOnce = true;
    Init();
}

void UINavigation::Init()
{
    PlayMusic(&SoundController::BGHomeMusic);
    ShowPanel(selectLevelPanel.Get(), false);
    ShowPanel(gamePlayPanel.Get(), true);
    if (auto* banner = QuorvexSDK::CollapsibleBanner::Instance())
        banner->ReloadBanner(QuorvexSDK::QV_Data::GetBoolData("show_collapse_ingame"));
    if (fadePanel)
        fadePanel->gameObject().SetActive(false);
    ShowPanel(resultPanel.Get(), false);
    PlayClick();
}

void UINavigation::Update()
{
    if (mMultiTouch) {
        // Counts unscaled time, because a transition waiting in game time cannot finish at time
        // scale 0.
        countTimeTouch += Time::unscaledDeltaTime;
        if (countTimeTouch >= GUARD_RELEASE)
            mMultiTouch = false;
    } else {
        countTimeTouch = 0.0f;
    }
}

// True means the caller has just taken the guard and may go on; false means it was already taken
// and the tap must be dropped. The call has that side effect, so a handler asks once.
bool UINavigation::Guard()
{
    if (mMultiTouch)
        return false;
    mMultiTouch = true;
    return true;
}

void UINavigation::Click()
{
    if (SoundController* sound = SoundController::Instance.Get())
        sound->SoundButtonClick();
}

void UINavigation::ShowPanel(GameObject* panel, bool show)
{
    if (panel && panel->activeSelf() != show) {
        panel->SetActive(show);
        Trace::Emit("hivora_panel", {{"panel", panel->name}, {"show", show}});
    }
    ShowHome();
}

void UINavigation::ShowHome()
{
    if (!homePanel)
        return;
    bool any = false;
    for (const Ref<GameObject>& panel : {selectLevelPanel, gamePlayPanel, resultPanel, findingModePanel})
        any = any || (panel && panel->activeSelf());
    // Equality means the home view is in the wrong state: shown with a panel open, or hidden with
    // none. When the result panel closes last, any is false and homePanel is inactive, so it is
    // activated and traced.
    if (homePanel->activeSelf() == any) {
        homePanel->SetActive(!any);
        Trace::Emit("hivora_panel", {{"panel", homePanel->name}, {"show", !any}});
    }
}

void UINavigation::StartLevel(int index)
{
    if (GameManager* game = Game())
        game->Play(index, false);
    else
        Debug::LogError("UINavigation: no Hivora game manager in the scene; no level starts");
}

void UINavigation::RestartFromResult(int index)
{
    ShowPanel(resultPanel.Get(), false);
    ShowPanel(gamePlayPanel.Get(), true);
    if (GameManager* game = Game())
        game->DestroyOldLevel();
    StartLevel(index);
}

void UINavigation::StartTransition(Routine routine)
{
    mPending.push_back(StartCoroutine(std::move(routine)));
}

Routine UINavigation::FadeScreen(std::function<void()> callback)
{
    // Takes the guard itself, which covers callers such as ReplayOnResultClick and HomeClick that
    // do not go through Guard(). It is released before the callback, so callbacks that never touch
    // mMultiTouch still leave the buttons usable.
    mMultiTouch = true;
    co_await WaitForSeconds{0.01f};
    mMultiTouch = false;
    if (callback)
        callback();
}

// Raises the cover's alpha from 0.1 to 1.0 in ten steps of 0.03 s, about 0.3 s of game time, then
// hides it and runs the callback with no wait between. Unlike FadeScreen it leaves mMultiTouch
// alone, so its callbacks clear the guard. Without a fadePanel the delay is the same.
Routine UINavigation::FadeScreenToReplay(std::function<void()> callback)
{
    if (fadePanel) {
        fadePanel->gameObject().SetActive(true);
        fadePanel->color = {0.5f, 0.5f, 0.5f, 0.0f};
    }
    for (int step = 1; step <= 10; ++step) {
        if (fadePanel)
            fadePanel->color.a = static_cast<float>(step) * 0.1f;
        co_await WaitForSeconds{0.03f};
    }
    if (fadePanel)
        fadePanel->gameObject().SetActive(false);
    if (callback)
        callback();
}

void UINavigation::PlayClick()
{
    if (!Guard())
        return;
    Click();
    if (!PlayerPrefs::HasKey(Data::CURRENT_LEVEL))
        PlayerPrefs::SetInt(Data::CURRENT_LEVEL, 0);
    if (!PlayerPrefs::HasKey(Data::PASS_LEVEL))
        PlayerPrefs::SetInt(Data::PASS_LEVEL, 0);
    StartTransition(FadeScreen([this] {
        ShowPanel(gamePlayPanel.Get(), true);
        StartLevel(PlayerPrefs::GetInt(Data::PASS_LEVEL, 0));
        mMultiTouch = false;
    }));
}

void UINavigation::LevelSelected(int index)
{
    if (!Guard())
        return;
    Click();
    StartTransition(FadeScreen([this, index] {
        ShowPanel(selectLevelPanel.Get(), false);
        ShowPanel(gamePlayPanel.Get(), true);
        StartLevel(index);
        mMultiTouch = false;
    }));
}

void UINavigation::ReplayInGameClick()
{
    if (UIManager* ui = UIManager::Instance.Get())
        ui->OnGame();
    Debug::Logf("======> replay:{}", mMultiTouch);
    if (!Guard())
        return;
    // A result routine still in its delay would otherwise open the result panel over the new
    // attempt, and an older transition could start a second level. The new fade is queued only
    // after the list is cleared.
    for (auto& pending : mPending)
        StopCoroutine(pending);
    mPending.clear();
    ReplayClick = true;
    if (auto* mediation = QuorvexSDK::MediationManager::Instance())
        mediation->ShowInterstitials(false, nullptr, "hivora_next");
    if (GameManager* game = Game())
        game->StopBeeSound();
    StopEffects();
    Click();
    ShowPanel(resultPanel.Get(), false);
    StartTransition(FadeScreenToReplay([this] {
        if (GameManager* game = Game())
            game->DestroyOldLevel();
        StartLevel(PlayerPrefs::GetInt(Data::CURRENT_LEVEL, 0));
        mMultiTouch = false;
    }));
}

void UINavigation::ReplayOnResultClick()
{
    if (UIManager* ui = UIManager::Instance.Get())
        ui->ShowLoadingInter(false, nullptr);
    StopEffects();
    PlayMusic(&SoundController::BGGamePlayMusic);
    StartTransition(FadeScreen([this] { RestartFromResult(PlayerPrefs::GetInt(Data::CURRENT_LEVEL, 0)); }));
}

void UINavigation::NextLevelClick()
{
    Debug::Logf("next level click:{}", mMultiTouch);
    NextLevel(false);
}

void UINavigation::NextLevel(bool /*isPushEvent*/)
{
    if (!Guard())
        return;
    StopEffects();
    Click();
    PlayMusic(&SoundController::BGGamePlayMusic);
    // With 4 stored in CURRENT_LEVEL this starts level 5, where ReplayOnResultClick would start 4
    // again. The value is read when the callback runs, not at the tap.
    StartTransition(FadeScreen([this] { RestartFromResult(PlayerPrefs::GetInt(Data::CURRENT_LEVEL, 0) + 1); }));
}

// One advertisement skips one level: taps while one is asked for are ignored, and a reward
// that comes after the player has moved on skips nothing.
void UINavigation::SkipLevelClick(bool /*isPushEvent*/)
{
    if (mSkipPending) {
        Debug::Log("UINavigation: a skip already waits for its advertisement");
        return;
    }
    Click();
    QuorvexSDK::MediationManager* mediation = QuorvexSDK::MediationManager::Instance();
    const GameManager* current = Game();
    // Leaves before mSkipPending is set, since without a mediation manager no answer would come to
    // clear it.
    if (!mediation || !current)
        return;
    mSkipPending = true;
    // The level index is captured at the tap and compared with the current one when the answer
    // comes: asked on level 7 and answered on level 8, it skips nothing. The Ref covers an answer
    // that arrives after this object has gone.
    mediation->ShowRewarded(
        [self = Ref<UINavigation>(this), n = current->_currentLevelIndex](bool watched) {
            UINavigation* nav = self.Get();
            if (!nav)
                return;
            // Cleared before the checks, so a refused or outdated advertisement still lets the
            // player ask again.
            nav->mSkipPending = false;
            GameManager* game = Game();
            if (!watched || !game)
                return;
            if (game->_currentLevelIndex != n) {
                Debug::Logf("UINavigation: the skip of level {} came after level {} started; nothing skipped", n,
                            game->_currentLevelIndex);
                return;
            }
            Trace::Emit("skip", {{"mode", "Hivora"}, {"index", n}});
            const std::string key = Data::LEVEL_KEY + std::to_string(n);
            // Raises a missing or zero value to 1 and keeps a higher one: 0 becomes 1, 3 stays 3.
            if (PlayerPrefs::GetInt(key, 0) <= 0)
                PlayerPrefs::SetInt(key, 1);
            Data::UnlockNext(n);
            nav->ShowPanel(nav->resultPanel.Get(), false);
            nav->StartTransition(nav->FadeScreenToReplay([nav, n] {
                if (GameManager* g = Game())
                    g->DestroyOldLevel();
                nav->StartLevel(n + 1);
                nav->mMultiTouch = false;
            }));
        },
        "hivora_skip");
}

void UINavigation::SelectLevelClick()
{
    if (!Guard())
        return;
    Click();
    StartTransition(FadeScreen([this] {
        // The list opens before the play panel closes, so ShowHome finds a panel open at each step
        // and does not flash the home view.
        ShowPanel(selectLevelPanel.Get(), true);
        ShowPanel(gamePlayPanel.Get(), false);
        ShowPanel(resultPanel.Get(), false);
        if (GameManager* game = Game())
            game->DestroyOldLevel();
        SoundController::StopBackgroundSound();
        StopEffects();
    }));
}

void UINavigation::BackSselectLevelClick()
{
    if (!Guard())
        return;
    // The list holds the game at time scale 0; the transition below waits in game time.
    Time::timeScale = 1.0f;
    Click();
    StartTransition(FadeScreen([this] { ShowPanel(selectLevelPanel.Get(), false); }));
}

void UINavigation::BackGamePlayClick()
{
    if (!Guard())
        return;
    Click();
    GameManager* game = Game();
    if (game && !game->CanBackGame)
        return;
    StartTransition(FadeScreen([this] {
        PlayMusic(&SoundController::BGHomeMusic);
        if (GameManager* g = Game())
            g->DestroyOldLevel();
        ShowPanel(gamePlayPanel.Get(), false);
        ShowPanel(selectLevelPanel.Get(), true);
        if (auto* banner = QuorvexSDK::CollapsibleBanner::Instance())
            banner->ReloadBanner(true);
        ShowPanel(resultPanel.Get(), false);
        mMultiTouch = false;
    }));
}

void UINavigation::HomeClick()
{
    GameManager* game = Game();
    if (mMultiTouch || (game && !game->CanBackGame))
        return;
    StopEffects();
    Click();
    if (UIManager* ui = UIManager::Instance.Get())
        ui->ShowLoadingInter(false, nullptr);
    IsInHome = false;
    if (game)
        game->DestroyOldLevel();
    StartTransition(FadeScreen([this] {
        PlayMusic(&SoundController::BGHomeMusic);
        ShowPanel(selectLevelPanel.Get(), false);
        ShowPanel(gamePlayPanel.Get(), false);
        ShowPanel(resultPanel.Get(), false);
    }));
}

void UINavigation::ShowShopClick()
{
    if (!Guard())
        return;
    Click();
}

void UINavigation::FindingModeClick()
{
    if (!Guard())
        return;
    Click();
    StartTransition(FadeScreen([this] { ShowPanel(findingModePanel.Get(), true); }));
}

void UINavigation::BackFindingModeClick()
{
    if (!Guard())
        return;
    Click();
    StartTransition(FadeScreen([this] { ShowPanel(findingModePanel.Get(), false); }));
}

void UINavigation::ShowNoads()
{
    if (!animNoAds)
        return;
    animNoAds->Rebind();
    animNoAds->Play("NotifyShow");
}

void UINavigation::ClearData()
{
    if (!CONFIG::IS_DEBUG) {
        Debug::LogWarning("UINavigation: clearing data is for debug runs only; nothing cleared");
        return;
    }
    Data::ClearProgress();
}

// Returns false when the point is within reach of a button and true when it is clear of them all.
// For a button at (2, 3), the point (2.5, 3.6) is 0.5 and 0.6 away, so false; (2.8, 3) is 0.8 away
// in x, so that button does not count. An empty list gives true.
bool UINavigation::IsOverButton(Vector2 point) const
{
    for (const auto& button : buttonsIngame) {
        if (!button)
            continue;
        const Vector3 p = button->transform().position();
        if (std::fabs(p.x - point.x) <= 0.7f && std::fabs(p.y - point.y) <= 0.7f)
            return false;
    }
    return true;
}

void UINavigation::ShowResultPanel(int star)
{
    if (!IsInHome)
        return;
    mPending.push_back(StartCoroutine(ResultRoutine(star)));
}

Routine UINavigation::ResultRoutine(int star)
{
    co_await WaitForSeconds{RESULT_DELAY};
    StopEffects();
    isShowResult = true;
    ShowPanel(resultPanel.Get(), true);
    GameManager* game = Game();
    if (game)
        game->CanBackGame = true;
    // Must precede the win or lose sound below, which a later stop would cut off.
    StopEffects();
    // The stage is read after the delay, so the panel reports the state at that moment. Without a
    // manager it counts as idle, and for a stage other than win or lose the routine ends with the
    // panel open but no result passed to it.
    const GameStage stage = game ? game->gameStage : GameStage::idle;
    SoundController* sound = SoundController::Instance.Get();
    if (stage == GameStage::lose) {
        if (sound)
            SoundController::PlaySoundEffect(sound->GameLoseSound);
    } else if (stage == GameStage::win) {
        if (sound)
            SoundController::PlaySoundEffect(sound->GameWinSound);
    } else {
        co_return;
    }
    if (ResultUIMananger* result = resultPanel ? resultPanel->GetComponent<ResultUIMananger>() : nullptr)
        result->Init(stage == GameStage::win, star);
    if (UIManager* ui = UIManager::Instance.Get())
        ui->ShowLoadingInter(false, nullptr);
}
