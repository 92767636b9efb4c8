#pragma once

#include "engine/tween/TweenControl.h"
#include "engine/tween/TweenCore.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Object;

// Chainable settings and controls of a tween or sequence handle, as the game writes them:
//   DOScale(transform, 1.8f, 0.3f).SetEase(Ease::OutBack).SetUpdate(true).OnComplete(cb);
// Settings marked "creation only" are ignored once the tween has been updated. Every call on
// an empty handle or a killed tween is a no-op; queries then answer "not active".
template <typename Self> class TweenSettings
{
public:
    Self& SetEase(Ease ease)
    {
        return Set([&](auto& t) { t.ease = ease; });
    }
    // Back: overshoot; Elastic: amplitude; Flash: number of blinks.
    Self& SetEase(Ease ease, float overshoot)
    {
        return Set([&](auto& t) {
            t.ease = ease;
            t.overshoot = overshoot;
        });
    }
    Self& SetEase(Ease ease, float amplitude, float period)
    {
        return Set([&](auto& t) {
            t.ease = ease;
            t.overshoot = amplitude;
            t.period = period;
        });
    }
    // Creation only. 0 counts as 1; -1 (or less) loops forever.
    Self& SetLoops(int loops)
    {
        return SetCreation([&](auto& t) { t.loops = NormalisedLoops(loops); });
    }
    Self& SetLoops(int loops, LoopType type)
    {
        return SetCreation([&](auto& t) {
            t.loops = NormalisedLoops(loops);
            t.loopType = type;
        });
    }
    // Creation only. Consumed before the tween starts, in the tween's own time base.
    Self& SetDelay(float seconds)
    {
        return SetCreation([&](auto& t) {
            t.delay = seconds;
            t.delayComplete = seconds <= 0.0f;
        });
    }
    // true: real time (Time::realtimeSinceStartup), unaffected by Time::timeScale; Normal update.
    Self& SetUpdate(bool independentUpdate) { return SetUpdate(UpdateType::Normal, independentUpdate); }
    Self& SetUpdate(UpdateType type, bool independentUpdate = false)
    {
        return Set([&](auto& t) {
            t.updateType = type;
            t.independentUpdate = independentUpdate;
        });
    }
    // Creation only. A tween that is not auto-killed stays alive (paused) when it completes.
    Self& SetAutoKill(bool autoKill = true)
    {
        return SetCreation([&](auto& t) { t.autoKill = autoKill; });
    }
    // Multiplies the time this tween receives.
    Self& SetTimeScale(float scale)
    {
        return Set([&](auto& t) { t.timeScale = scale; });
    }
    // Value tweens: the end value is an offset from the start value. Creation only.
    Self& SetRelative(bool relative = true)
    {
        return SetCreation([&](auto& t) { t.relative = relative; });
    }
    // The object DOTween::Kill(target) finds this tween by; its destruction ends the tween quietly.
    Self& SetTarget(Object& target)
    {
        return Set([&](auto& t) { t.SetTarget(&target); });
    }
    Self& SetTarget(Object* target)
    {
        return Set([&](auto& t) { t.SetTarget(target); });
    }
    // Any other identity (no liveness check).
    Self& SetTarget(const void* key)
    {
        return Set([&](auto& t) {
            t.SetTarget(nullptr);
            t.targetKey = key;
        });
    }
    Self& SetId(std::string id)
    {
        return Set([&](auto& t) { t.id = std::move(id); });
    }

    // Callbacks, in the order they fire within one update: OnStart (first update only), OnPlay,
    // (value applied, OnWaypointChange), OnUpdate, OnStepComplete (once per loop finished),
    // OnComplete, OnPause; then, once the tween is killed, OnKill. Setting one replaces it.
    Self& OnStart(std::function<void()> cb)
    {
        return Set([&](auto& t) { t.onStart = std::move(cb); });
    }
    Self& OnPlay(std::function<void()> cb)
    {
        return Set([&](auto& t) { t.onPlay = std::move(cb); });
    }
    Self& OnUpdate(std::function<void()> cb)
    {
        return Set([&](auto& t) { t.onUpdate = std::move(cb); });
    }
    Self& OnStepComplete(std::function<void()> cb)
    {
        return Set([&](auto& t) { t.onStepComplete = std::move(cb); });
    }
    Self& OnComplete(std::function<void()> cb)
    {
        return Set([&](auto& t) { t.onComplete = std::move(cb); });
    }
    Self& OnKill(std::function<void()> cb)
    {
        return Set([&](auto& t) { t.onKill = std::move(cb); });
    }
    Self& OnPause(std::function<void()> cb)
    {
        return Set([&](auto& t) { t.onPause = std::move(cb); });
    }
    Self& OnWaypointChange(std::function<void(int)> cb)
    {
        return Set([&](auto& t) { t.onWaypointChange = std::move(cb); });
    }

    // complete = true first jumps to the end and fires OnComplete (infinite loops just die).
    void Kill(bool complete = false) const
    {
        if (auto* t = Live())
            detail::KillTween(*t, complete);
    }
    void Complete() const
    {
        if (auto* t = Live())
            detail::CompleteTween(*t);
    }
    void Pause() const
    {
        if (auto* t = Live())
            detail::PauseTween(*t);
    }
    void Play() const
    {
        if (auto* t = Live())
            detail::PlayTween(*t);
    }
    void Restart(bool includeDelay = true) const
    {
        if (auto* t = Live())
            detail::RestartTween(*t, includeDelay);
    }

    bool IsActive() const { return Live() != nullptr; }
    bool IsPlaying() const { return Live() && Live()->isPlaying; }
    bool IsComplete() const { return Live() && Live()->isComplete; }
    int CompletedLoops() const { return Live() ? Live()->completedLoops : 0; }
    // One loop, or every loop (infinite for -1 loops).
    float Duration(bool includeLoops = true) const
    {
        const auto* t = Core();
        if (!t)
            return 0.0f;
        if (!includeLoops)
            return t->duration;
        return t->loops < 0 ? INFINITY : t->duration * static_cast<float>(t->loops);
    }
    // Seconds played in the current loop, or since the start when includeLoops.
    float Elapsed(bool includeLoops = true) const
    {
        const auto* t = Core();
        if (!t)
            return 0.0f;
        return includeLoops ? t->position + t->duration * static_cast<float>(t->completedLoops) : t->position;
    }
    // What Kill(target) compares against; null when none was set.
    const void* target() const { return Core() ? Core()->targetKey : nullptr; }
    const std::string* id() const { return Core() && Core()->id ? &*Core()->id : nullptr; }

    // Module use: the state behind the handle.
    const std::shared_ptr<detail::TweenCore>& CoreHandle() const { return mCore; }

    bool operator==(const TweenSettings& o) const { return mCore == o.mCore; }
    explicit operator bool() const { return mCore != nullptr; }

protected:
    TweenSettings() = default;
    explicit TweenSettings(std::shared_ptr<detail::TweenCore> core) : mCore(std::move(core)) {}

    detail::TweenCore* Core() const { return mCore.get(); }
    detail::TweenCore* Live() const { return mCore && mCore->active ? mCore.get() : nullptr; }

    std::shared_ptr<detail::TweenCore> mCore;

private:
    static int NormalisedLoops(int loops) { return loops == 0 ? 1 : (loops < -1 ? -1 : loops); }
    template <typename F> Self& Set(F&& f)
    {
        if (mCore && !mCore->killed)
            f(*mCore);
        return static_cast<Self&>(*this);
    }
    template <typename F> Self& SetCreation(F&& f)
    {
        if (mCore && !mCore->killed && !mCore->creationLocked)
            f(*mCore);
        return static_cast<Self&>(*this);
    }
};

// A handle to a tween (or a sequence seen as a tween). Copies share the tween; the handle
// stays safe to use after the tween ends. Created by DOTween::To, DOVirtual and the shortcuts
// in TransformTweens.h.
class Tween : public TweenSettings<Tween>
{
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenSettings(std::move(core)) {}
};

} // namespace engine
