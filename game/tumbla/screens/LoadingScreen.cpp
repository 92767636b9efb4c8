/*
 * Loads scene 1 on a coroutine while Update drives the bar by elapsed time, until
 * LoadSceneImmediately takes over the bar and lets the scene in. Awake publishes the instance and
 * the SDK hooks, and OnDestroy withdraws them. The operation `ao` links the parts: LoadScene holds
 * its activation back, and the end of the release tween allows it.
 */
#include "game/tumbla/screens/LoadingScreen.h"

#include "game/tumbla/flow/GameManager.h"

#include "game/sdk/LoadingScreenHooks.h"
#include "game/sdk/QV_Utils.h"
#include "game/sdk/ServicesManager.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"
#include "engine/tween/DOVirtual.h"

#include <algorithm>

using QuorvexSDK::LoadingScreenHooks;
using QuorvexSDK::ServicesManager;

void LoadingScreen::Awake()
{
    Instance = this;
    // Reports false as soon as the release begins, although the bar still has its last tween to
    // run.
    LoadingScreenHooks::isLoading = [] { return isLoading && Instance && !Instance->mReleased; };
    LoadingScreenHooks::stopLoading = [] { isLoading = false; };
    ServicesManager::loadSceneImmediately = [] {
        if (Instance)
            Instance->LoadSceneImmediately();
    };
}

void LoadingScreen::OnDestroy()
{
    // A screen that is no longer the current Instance must not clear the hooks the current one
    // installed.
    if (Instance.Get() != this)
        return;
    Instance = nullptr;
    isLoading = false;
    LoadingScreenHooks::Clear();
    ServicesManager::loadSceneImmediately = nullptr;
}

void LoadingScreen::Start()
{
    isLoading = true;
    engine::Application::targetFrameRate = 60;
    engine::Input::multiTouchEnabled = false;
    StartCoroutine(LoadScene());
    isStartCountTime = true;
    engine::Time::fixedDeltaTime = 0.02f;
    engine::Trace::Emit("loading", {{"step", "start"}});
}

engine::Routine LoadingScreen::LoadScene()
{
    ao = engine::SceneManager::LoadSceneAsync(1);
    if (!ao)
        co_return;
    ao->allowSceneActivation = false;
    Tumbla::GameManager::PrepareNextLevel();
    while (!ao->isDone)
        co_await engine::WaitForEndOfFrame{};
    engine::Debug::Logf("end progress:{}", ao->progress);
}

void LoadingScreen::Update()
{
    if (!isStartCountTime)
        return;
    // Real time: the consent sheet pauses the game, and must not keep the player here.
    countTime += engine::Time::unscaledDeltaTime;
    // After 2.5 s the fill is 0.25; at 10 s it reaches 1 and the screen releases itself.
    alpha = std::min(countTime / FALLBACK_SECONDS, 1.0f);
    SetFill(alpha);
    if (alpha >= 1.0f) {
        engine::Trace::Emit("loading", {{"step", "fallback"}, {"seconds", countTime}});
        LoadSceneImmediately();
    }
}

void LoadingScreen::SetFill(float fill)
{
    if (loading)
        loading->SetFillAmount(fill);
}

void LoadingScreen::LoadSceneImmediately()
{
    // Stops Update from writing the fill, so the tween below is the only one moving the bar.
    isStartCountTime = false;
    const std::string active = engine::SceneManager::GetActiveScene().name;
    QuorvexSDK::QV_Utils::Log("load scene imediately:" + active, engine::LogLevel::Info);
    if (active != SCENE_LOADING || mReleased)
        return;
    mReleased = true;
    isLoading = false;
    engine::Trace::Emit("loading", {{"step", "release"}, {"seconds", countTime}});
    // Continues from the last alpha: a release at 4 s runs from 0.4 to 0.99, and OnComplete sets
    // the full 1.0. SetUpdate(true) uses unscaled time, so a paused game does not hold it up.
    engine::DOVirtual::Float(alpha, 0.99f, RELEASE_SECONDS,
                             [self = engine::Ref<LoadingScreen>(this)](float value) {
                                 if (self)
                                     self->SetFill(value);
                             })
        .SetTarget(gameObject())
        .SetUpdate(true)
        .OnComplete([self = engine::Ref<LoadingScreen>(this)] {
            if (!self)
                return;
            self->alpha = 1.0f;
            self->SetFill(1.0f);
            engine::Debug::Log("go play scene");
            engine::Trace::Emit("loading", {{"step", "activate"}});
            if (self->ao)
                self->ao->allowSceneActivation = true;
        });
}
