/*
 * Plays the defeat sequence as one coroutine: wait, fade the picture in, hold it, then restart the
 * level or call the new mode's replay. Show enters through OnLose, and mRunning keeps a repeated
 * call from starting a second sequence.
 */
#include "game/tumbla/screens/LoseScreen.h"

#include "game/core/GameData.h"
#include "game/core/SoundManager.h"
#include "game/tumbla/screens/ScreenAds.h"
#include "game/tumbla/screens/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

void LoseScreen::Show()
{
    BaseScreen::Show();
    OnLose();
}

void LoseScreen::OnLose()
{
    ScreenAds::ShowMrec(true);
    if (mRunning)
        return;
    mRunning = true;
    StartCoroutine(LoseRoutine());
}

Routine LoseScreen::LoseRoutine()
{
    if (lose)
        lose->color = Color{1.0f, 1.0f, 1.0f, 0.0f};
    co_await WaitForSeconds{GameData::TimeWaitShowLose()};
    const float fade = GameData::TimeFadeLose();
    if (lose)
        DOFade(*lose, 1.0f, fade);
    if (!isNewMode)
        if (SoundManager* sound = SoundManager::Instance.Get())
            sound->Play("Lose");
    // DOFade does not block, so this wait covers the fade as well: a fade of 0.5 and a show time
    // of 1 give 1.5 s.
    co_await WaitForSeconds{fade + GameData::TimeShowLose()};
    ScreenAds::ShowMrec(false);
    mRunning = false;
    if (isNewMode) {
        if (onNewModeReplay)
            onNewModeReplay();
        else
            Debug::LogWarning("LoseScreen: no replay of the new mode is registered");
        co_return;
    }
    SceneManager::LoadScene(UIManager::SCENE_GAMEPLAY);
}
