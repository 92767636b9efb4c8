#include "engine/tween/TweenSystem.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/services/Log.h"
#include "engine/tween/TweenControl.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Below this a tween's delta counts as no time at all: nothing happens, not even startup.
constexpr float kMinDelta = 0.000001f;
} // namespace

TweenSystem::TweenSystem() : mLastRealtime(Time::realtimeSinceStartupAsDouble()) {}

TweenSystem::~TweenSystem()
{
    // The runtime is going away: nothing may run any more, so callbacks are dropped unheard.
    for (auto& t : mTweens) {
        t->active = false;
        t->killed = true;
        t->onStart = t->onPlay = t->onUpdate = t->onStepComplete = t->onComplete = t->onKill = t->onPause = nullptr;
        t->onWaypointChange = nullptr;
    }
}

TweenSystem& TweenSystem::Current()
{
    return Runtime::Current().GetOrAddSystem<TweenSystem>();
}

void TweenSystem::Add(std::shared_ptr<detail::TweenCore> tween)
{
    tween->active = true;
    mTweens.push_back(std::move(tween));
}

void TweenSystem::Detach(detail::TweenCore& tween)
{
    tween.isSequenced = true;
    if (mInUpdateLoop) {
        mNeedsSweep = true;
        return;
    }
    std::erase_if(mTweens, [&](const auto& t) { return t.get() == &tween; });
}

void TweenSystem::Kill(detail::TweenCore& tween)
{
    if (!tween.active)
        return;
    tween.active = false;
    if (mInUpdateLoop) {
        mNeedsSweep = true;
        return;
    }
    // Keep it alive through OnKill even if the list held the last reference.
    std::shared_ptr<detail::TweenCore> keep;
    for (auto it = mTweens.begin(); it != mTweens.end(); ++it) {
        if (it->get() == &tween) {
            keep = std::move(*it);
            mTweens.erase(it);
            break;
        }
    }
    tween.Despawn();
}

int TweenSystem::KillWhere(const std::function<bool(const detail::TweenCore&)>& match, bool complete)
{
    int count = 0;
    for (auto& t : Matching(match)) {
        if (!t->active)
            continue;
        if (complete)
            detail::CompleteTween(*t);
        if (t->active)
            Kill(*t);
        ++count;
    }
    return count;
}

std::vector<std::shared_ptr<detail::TweenCore>>
TweenSystem::Matching(const std::function<bool(const detail::TweenCore&)>& match) const
{
    std::vector<std::shared_ptr<detail::TweenCore>> matched;
    for (const auto& t : mTweens)
        if (t->active && !t->isSequenced && match(*t))
            matched.push_back(t);
    return matched;
}

int TweenSystem::ActiveCount() const
{
    return static_cast<int>(
        std::count_if(mTweens.begin(), mTweens.end(), [](const auto& t) { return t->active && !t->isSequenced; }));
}

int TweenSystem::PlayingCount() const
{
    return static_cast<int>(std::count_if(mTweens.begin(), mTweens.end(),
                                          [](const auto& t) { return t->active && !t->isSequenced && t->isPlaying; }));
}

bool TweenSystem::Any(const std::function<bool(const detail::TweenCore&)>& match) const
{
    return std::any_of(mTweens.begin(), mTweens.end(),
                       [&](const auto& t) { return t->active && !t->isSequenced && match(*t); });
}

void TweenSystem::OnFixedStep(float fixedDeltaTime)
{
    // Fixed steps only run while timeScale > 0; the real-time share of a step is unscaled.
    Step(UpdateType::Fixed, fixedDeltaTime, fixedDeltaTime / Time::timeScale);
}

void TweenSystem::OnUpdate()
{
    const double now = Time::realtimeSinceStartupAsDouble();
    mIndependentDelta = static_cast<float>(std::max(0.0, now - mLastRealtime));
    mLastRealtime = now;
    Step(UpdateType::Normal, Time::deltaTime, mIndependentDelta);
}

void TweenSystem::OnLateUpdate()
{
    Step(UpdateType::Late, Time::deltaTime, mIndependentDelta);
}

void TweenSystem::OnApplicationPause(bool paused)
{
    const double now = Time::realtimeSinceStartupAsDouble();
    if (paused) {
        mPaused = true;
        mPausedAt = now;
    } else if (mPaused) {
        mPaused = false;
        mLastRealtime += now - mPausedAt;
    }
}

void TweenSystem::Step(UpdateType type, float scaledDelta, float independentDelta)
{
    mInUpdateLoop = true;
    // Fixed count: tweens created by callbacks during this loop wait for the next one. The
    // list only grows during the loop, so the pointers stay valid.
    const size_t count = mTweens.size();
    for (size_t i = 0; i < count; ++i) {
        detail::TweenCore* t = mTweens[i].get();
        if (!t->active || t->isSequenced || t->updateType != type)
            continue;
        // A dead target ends its tweens even while they are paused or frozen.
        if (!t->TargetAlive())
            Kill(*t);
        else if (t->isPlaying)
            Advance(*t, scaledDelta, independentDelta);
    }
    mInUpdateLoop = false;
    if (mNeedsSweep)
        Sweep();
}

void TweenSystem::Advance(detail::TweenCore& t, float scaledDelta, float independentDelta)
{
    // Visited by an update, even a frozen one: loops, delay and sequence membership are fixed now.
    t.creationLocked = true;
    float delta = (t.independentUpdate ? independentDelta : scaledDelta) * t.timeScale;
    if (std::fabs(delta) < kMinDelta)
        return;
    if (!t.delayComplete) {
        delta = t.UpdateDelay(t.elapsedDelay + delta);
        if (delta <= 0.0f)
            return;
    }
    if (!t.startupDone && !t.Startup()) {
        Kill(t);
        return;
    }
    float toPosition = t.position;
    int toLoops = t.completedLoops;
    if (t.duration <= 0.0f) {
        toPosition = 0.0f;
        toLoops = t.loops == -1 ? t.completedLoops + 1 : t.loops;
    } else {
        const bool wasAtEnd = toPosition >= t.duration;
        toPosition += delta;
        while (toPosition >= t.duration && (t.loops == -1 || toLoops < t.loops)) {
            toPosition -= t.duration;
            ++toLoops;
        }
        // A tween parked at its end (position = duration) already counted that loop.
        if (wasAtEnd)
            --toLoops;
        if (t.loops != -1 && toLoops >= t.loops)
            toPosition = t.duration;
    }
    if (detail::DoGoto(t, toPosition, toLoops, detail::UpdateMode::Update))
        Kill(t);
}

void TweenSystem::Sweep()
{
    mNeedsSweep = false;
    std::vector<std::shared_ptr<detail::TweenCore>> dead;
    for (auto& t : mTweens)
        if (!t->active && !t->isSequenced)
            dead.push_back(t);
    std::erase_if(mTweens, [](const auto& t) { return !t->active || t->isSequenced; });
    // OnKill may create or kill tweens; the list is consistent again by now.
    for (auto& t : dead)
        t->Despawn();
}

namespace detail {

void KillTween(TweenCore& t, bool complete)
{
    if (t.isSequenced) {
        Debug::LogWarningf("Tween {} is part of a sequence and cannot be killed on its own", t.Describe());
        return;
    }
    if (complete)
        CompleteTween(t);
    TweenSystem::Current().Kill(t);
}

bool CompleteTween(TweenCore& t)
{
    if (!t.active || t.isSequenced || t.loops == -1 || t.isComplete)
        return false;
    const bool mustDie = DoGoto(t, t.duration, t.loops, UpdateMode::Goto);
    t.isPlaying = false;
    if (mustDie || t.autoKill)
        TweenSystem::Current().Kill(t);
    return true;
}

bool PauseTween(TweenCore& t)
{
    if (!t.isPlaying)
        return false;
    t.isPlaying = false;
    t.Invoke(t.onPause, "OnPause");
    return true;
}

bool PlayTween(TweenCore& t)
{
    if (t.isPlaying || t.isComplete)
        return false;
    t.isPlaying = true;
    // Before the first update OnStart/OnPlay are still to come from the update itself.
    if (t.playedOnce)
        t.Invoke(t.onPlay, "OnPlay");
    return true;
}

bool RestartTween(TweenCore& t, bool includeDelay)
{
    if (t.isSequenced)
        return false;
    const bool wasPlaying = t.isPlaying;
    t.isPlaying = false;
    if (t.delay > 0.0f) {
        t.elapsedDelay = includeDelay ? 0.0f : t.delay;
        t.delayComplete = !includeDelay;
    }
    if (t.position > 0.0f || t.completedLoops > 0 || !t.startupDone) {
        if (DoGoto(t, 0.0f, 0, UpdateMode::Goto)) {
            TweenSystem::Current().Kill(t);
            return false;
        }
    }
    t.isPlaying = true;
    if (!wasPlaying && t.playedOnce)
        t.Invoke(t.onPlay, "OnPlay");
    return true;
}

} // namespace detail

} // namespace engine
