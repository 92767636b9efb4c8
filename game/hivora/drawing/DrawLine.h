#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <functional>

namespace engine {
class Transform;
}

namespace Hivora {
class DrawingManager;
}

// Lays a trail of pooled dots every `distance` along the stroke while the player draws, with
// the looping "Draw" sound and a super-short vibration every fourth point, and hands the trail
// to the finished wall. The first point of the first stroke also marks the game as started
// ("start_game" = 1), which lets interstitials show.
class DrawLine final : public engine::MonoBehaviour
{
public:
    engine::Ref<Hivora::DrawingManager> drawManager;
    float distance = 0.1f;

    engine::Vector3 lastPos;
    engine::Ref<engine::Transform> startCircle;
    int countVibrate = 0;

    void OnAddPosition(engine::Vector3 pos);
    void OnDrawOnePoint();
    void OnDrawComplete(engine::Transform* drawObj);
    void AddActionDrawOnePoint(std::function<void()> action);
    void AddActionDrawComplete(std::function<void(engine::Transform*)> action);
    engine::Transform* CreateCircle(engine::Vector3 pos);

    static constexpr const char* KEY_START_GAME = "start_game";

protected:
    void OnEnable() override;

private:
    bool mRegistered = false;
};
