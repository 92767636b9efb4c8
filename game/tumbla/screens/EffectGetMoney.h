#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
class Text;
class Transform;
} // namespace engine

// The flying coins: the label counts up to the new amount and pulses while the coins burst out
// and fly to `target`; `action` runs once when the last coin has landed (or, without coins,
// when the count has run). Everything runs on real time, so a paused game does not hold it.
class EffectGetMoney final : public engine::MonoBehaviour
{
public:
    engine::Ref<engine::Transform> target;
    std::vector<engine::Ref<engine::GameObject>> money;

    static constexpr float COUNT_TIME = 0.5f;
    static constexpr float SETTLE_TIME = 0.3f;

    void Play(engine::Text* lbMoney, int bonus, std::function<void()> action);

private:
    void CoinLanded();
    void Finish();

    std::function<void()> mAction;
    int mFlying = 0;
};
