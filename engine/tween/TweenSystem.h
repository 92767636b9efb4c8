#pragma once

#include "engine/core/RuntimeSystem.h"
#include "engine/tween/TweenCore.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Drives every tween of the current runtime; created on first use, so a fresh Runtime starts
// with none. Tweens are not tied to scenes or to object activation: they survive scene loads
// and keep moving inactive objects; only the death of their target ends them.
//
// Time bases: scaled tweens advance by Time::deltaTime (frozen while Time::timeScale is 0: no
// update at all, so no start value is read either); SetUpdate(true) tweens by the live clock's
// delta since the previous frame, not capped by maximumDeltaTime, minus time spent paused in
// the background. Fixed tweens advance by fixedDeltaTime once per fixed step.
// Tweens created while the system updates (say, in an OnComplete) wait for the next update.
class TweenSystem final : public RuntimeSystem
{
public:
    TweenSystem();
    ~TweenSystem() override;

    static TweenSystem& Current();

    // Module use: registers a new top-level tween / hands one over to a sequence.
    void Add(std::shared_ptr<detail::TweenCore> tween);
    void Detach(detail::TweenCore& tween);
    // Kills (or marks, inside the update loop) one top-level tween.
    void Kill(detail::TweenCore& tween);

    // Kills every top-level tween `match` accepts, completing first when asked; returns how many.
    int KillWhere(const std::function<bool(const detail::TweenCore&)>& match, bool complete);
    int ActiveCount() const;
    int PlayingCount() const;
    bool Any(const std::function<bool(const detail::TweenCore&)>& match) const;
    // The live top-level tweens `match` accepts, in creation order.
    std::vector<std::shared_ptr<detail::TweenCore>>
    Matching(const std::function<bool(const detail::TweenCore&)>& match) const;

    void OnFixedStep(float fixedDeltaTime) override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnApplicationPause(bool paused) override;

private:
    void Step(UpdateType type, float scaledDelta, float independentDelta);
    void Advance(detail::TweenCore& t, float scaledDelta, float independentDelta);
    void Sweep();

    std::vector<std::shared_ptr<detail::TweenCore>> mTweens; // creation order
    bool mInUpdateLoop = false;
    bool mNeedsSweep = false;
    double mLastRealtime = 0.0;
    double mPausedAt = 0.0;
    bool mPaused = false;
    float mIndependentDelta = 0.0f;
};

} // namespace engine
