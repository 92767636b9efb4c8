#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace QuorvexSDK {

// The consent step of start-up: asks the consent service, shows its form when one is required
// (the game paused meanwhile), then runs the next step (mediation start) when advertisements may
// be requested. A form that does not answer within FORM_TIMEOUT_SECONDS of real time resumes the
// game and goes on as "advertisements may not be requested"; a consent-information update that
// does not answer within INFO_TIMEOUT_SECONDS goes on as an update error (mediation starts). Survives scene loads.
// Traced: "consent" {step, result}.
class ConsentManager final : public engine::MonoBehaviour
{
public:
    static constexpr float FORM_TIMEOUT_SECONDS = 30.0f;
    static constexpr float INFO_TIMEOUT_SECONDS = 10.0f;

    static inline engine::Ref<ConsentManager> Instance;

    void InitConsent(std::function<void()> callback, std::function<void()> pauseFunc, std::function<void()> resumeFunc);
    void PauseGame();
    void ResumeGame();

    // Set in the scene.
    bool _isDebug = false;
    std::vector<std::string> _testDeviceIds;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Init();
    void OnInfoUpdated(std::optional<std::string> error);
    void OnFormDone(std::optional<std::string> error);
    engine::Routine FormTimeout();
    engine::Routine InfoTimeout();

    std::function<void()> _callback;
    std::function<void()> _pauseFunc;
    std::function<void()> _resumeFunc;
    bool mFormOpen = false;
    bool mInfoPending = false;
};

} // namespace QuorvexSDK
