#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace QuorvexSDK {

// The start-up relay: seeds the master advertising switch "hien_qc" once per install from
// _isEnableQC, and on the first remote-config answer starts the consent step, whose completion
// starts mediation. The game is paused (PlayGate reason "consent") while consent asks. Survives
// scene loads.
class CheckQC final : public engine::MonoBehaviour
{
public:
    static inline engine::Ref<CheckQC> Instance;

    // Set in the scene.
    bool _isEnableQC = true;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnRemoteConfigFetched(int state);

    bool _isAndroidPlatform = false;
    int mSubscription = 0;
};

} // namespace QuorvexSDK
