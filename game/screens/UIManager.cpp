/*
 * Ends a level by tracing its result and reloading the gameplay scene after a delay. ShowWin and
 * ShowLose both go through ShowResult, where mReloading lets the first result through and turns
 * later ones away; the other screen calls mainly log.
 */
#include "game/screens/UIManager.h"

#include "game/core/TumblaData.h"
#include "game/tumbla/GameManager.h"

#include "engine/scenes/SceneManager.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"

using namespace engine;

void UIManager::Awake()
{
    Instance = this;
}

void UIManager::OnDestroy()
{
    if (Instance.Get() == this)
        Instance = nullptr;
}

void UIManager::ShowWin()
{
    // ShowResult traces the level numbers, so the level advances only after it; a refused call
    // returns false and advances nothing.
    if (ShowResult("WIN"))
        Tumbla::GameManager::NextLevel();
}

void UIManager::ShowLose()
{
    ShowResult("LOSE");
}

void UIManager::OnGame()
{
    Debug::Log("UIManager: current screen GAME");
}

void UIManager::OnLose()
{
    Debug::Log("UIManager: current screen LOSE");
}

void UIManager::ShowLoadingInter(bool isResume, std::function<void(bool)> callBack)
{
    Debug::Logf("UIManager: loading interstitial requested (resume {}); none shown", isResume);
    Trace::Emit("ad_loading_inter", {{"isResume", isResume}});
    // Answers false at once, before returning, so a caller waiting on the callback still goes on.
    if (callBack)
        callBack(false);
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
    return true;
}

Routine UIManager::ReloadLater()
{
    // Waits in real time, so the reload comes even at time scale 0.
    co_await WaitForSecondsRealtime{RELOAD_DELAY};
    SceneManager::LoadScene(SCENE_GAMEPLAY);
}
