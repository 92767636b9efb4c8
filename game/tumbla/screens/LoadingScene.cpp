/*
 * Steps an image's fill on a coroutine begun in Start; without an image the steps still run,
 * unseen.
 */
#include "game/tumbla/screens/LoadingScene.h"

void LoadingScene::Start()
{
    StartCoroutine(Fill());
}

engine::Routine LoadingScene::Fill()
{
    for (int step = 1; step <= STEPS; ++step) {
        if (loadingImg)
            loadingImg->SetFillAmount(STEP * static_cast<float>(step));
        if (step < STEPS)
            co_await engine::WaitForSeconds{STEP_SECONDS};
    }
}
