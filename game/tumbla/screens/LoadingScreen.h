#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scenes/AsyncOperation.h"
#include "engine/ui/Image.h"

#include <memory>

// The first scene's screen: fixes the run settings, loads "GamePlay" in the background with its
// activation held back and fills its bar over FALLBACK_SECONDS of real time (a consent sheet that
// pauses the game does not stop it). The release comes from the advertising layer's start-up
// decision, or from the full bar: the bar fills to its end in RELEASE_SECONDS and "GamePlay"
// activates, once however often it is asked. Instance is only ever the screen of the loading
// scene: nothing creates one on access, so a release asked for elsewhere does nothing. Traced:
// "loading" {step: start, release, activate; by}.
class LoadingScreen final : public engine::MonoBehaviour
{
public:
    static constexpr float FALLBACK_SECONDS = 10.0f;
    static constexpr float RELEASE_SECONDS = 0.5f;
    static constexpr const char* SCENE_LOADING = "Loading";

    static inline engine::Ref<LoadingScreen> Instance;
    static inline bool isLoading = false;

    void LoadSceneImmediately();
    bool Released() const { return mReleased; }

    // Set in the scene.
    engine::Ref<engine::Image> loading;

    float alpha = 0.0f;
    float countTime = 0.0f;
    bool isStartCountTime = false;
    std::shared_ptr<engine::AsyncOperation> ao;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine LoadScene();
    void SetFill(float fill);

    bool mReleased = false;
};
