#include "game/tumbla/screens/LoseScreen.h"

#include "engine/core/GameObject.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

void LoseScreen::Show()
{
    gameObject().SetActive(true);
    OnLose();
}

void LoseScreen::OnLose()
{
    StartCoroutine(LoseRoutine());
}

Routine LoseScreen::LoseRoutine()
{
    if (lose)
        lose->color = {1.0f, 1.0f, 1.0f, 0.0f};
    co_await WaitForSeconds{timeWaitShowLose};
    if (lose)
        lose->color.a = 1.0f;
    co_await WaitForSeconds{timeFadeLose + timeShowLose};
    if (isNewMode) {
        if (replayNewMode)
            replayNewMode();
        else
            Debug::LogWarning("LoseScreen: no replay in this scene");
        co_return;
    }
    SceneManager::LoadScene("GamePlay");
}
