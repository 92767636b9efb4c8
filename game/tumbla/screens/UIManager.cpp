#include "game/tumbla/screens/UIManager.h"

#include "game/core/TumblaData.h"
#include "game/tumbla/flow/GameManager.h"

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
