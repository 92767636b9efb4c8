/*
 * Moves a tween through its loops and reports the result through callbacks. GotoElapsed turns
 * seconds into a loop count and a position and passes them to DoGoto, which stores them, has the
 * virtual Apply write the value, then fires callbacks. Those run user code that may kill the
 * tween, so DoGoto checks active after nearly every one. A true result asks the caller to do the
 * killing; Despawn then ends the tween.
 */
#include "engine/tween/TweenCore.h"

#include "engine/core/Component.h"
#include "engine/services/Log.h"

#include <cmath>
#include <exception>

namespace engine::detail {

float TweenCore::UpdateDelay(float elapsed)
{
    if (elapsed > delay) {
        elapsedDelay = delay;
        delayComplete = true;
        return elapsed - delay;
    }
    elapsedDelay = elapsed;
    return 0.0f;
}

void TweenCore::SetTarget(Object* object)
{
    // Serves only for comparing addresses; whether the target still lives is asked of targetRef.
    targetKey = object;
    targetRef = object;
    // Tells a tween that never had a target, which counts as alive, from one whose target died.
    trackTarget = object != nullptr;
}

std::string TweenCore::Describe() const
{
    if (id)
        return "'" + *id + "'";
    // The cast gives null for a null pointer too, so a destroyed target is described like a
    // missing one.
    if (auto* component = dynamic_cast<Component*>(targetRef.Get()))
        return "on '" + component->name() + "' (" + component->TypeName() + ")";
    return IsSequence() ? "(sequence)" : "(no target)";
}

void TweenCore::Invoke(const std::function<void()>& callback, const char* name)
{
    if (!callback)
        return;
    // A copy: the callback may kill this tween, which drops the original mid-call.
    const auto call = callback;
    // A throw ends only the callback itself; DoGoto carries on as if it had returned.
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogErrorf("Tween {} {} threw: {}", Describe(), name, e.what());
    } catch (...) {
        Debug::LogErrorf("Tween {} {} threw an unknown exception", Describe(), name);
    }
}

void TweenCore::InvokeWaypoint(int index)
{
    if (!onWaypointChange)
        return;
    // Copied as in Invoke, since Despawn clears onWaypointChange even while it runs.
    const auto call = onWaypointChange;
    try {
        call(index);
    } catch (const std::exception& e) {
        Debug::LogErrorf("Tween {} OnWaypointChange({}) threw: {}", Describe(), index, e.what());
    } catch (...) {
        Debug::LogErrorf("Tween {} OnWaypointChange({}) threw an unknown exception", Describe(), index);
    }
}

void TweenCore::Despawn()
{
    if (killed)
        return;
    // Set before OnKill runs, so a second Despawn from inside that callback returns at once.
    killed = true;
    active = false;
    isPlaying = false;
    // Moved out so that every member can be cleared first and OnKill still be called.
    auto kill = std::move(onKill);
    onStart = onPlay = onUpdate = onStepComplete = onComplete = onKill = onPause = nullptr;
    onWaypointChange = nullptr;
    Invoke(kill, "OnKill");
    KillNested();
}

bool DoGoto(TweenCore& t, float toPosition, int toCompletedLoops, UpdateMode mode)
{
    // Start values are read before OnStart, so changes made there do not affect them.
    if (!t.startupDone && !t.Startup())
        return true;
    if (!t.playedOnce && mode == UpdateMode::Update) {
        t.playedOnce = true;
        t.Invoke(t.onStart, "OnStart");
        if (!t.active)
            return true;
        t.Invoke(t.onPlay, "OnPlay");
        if (!t.active)
            return true;
    }

    // Read after OnStart and OnPlay, which may themselves move or pause the tween.
    const float prevPosition = t.position;
    const int prevCompletedLoops = t.completedLoops;
    const bool wasComplete = t.isComplete;
    const bool wasPlaying = t.isPlaying;
    t.completedLoops = toCompletedLoops;
    // Moving back below the last loop clears isComplete again; an infinite tween never completes
    // here.
    if (t.loops != -1)
        t.isComplete = t.completedLoops == t.loops;
    const int newCompletedSteps =
        mode == UpdateMode::Update && t.completedLoops > prevCompletedLoops ? t.completedLoops - prevCompletedLoops : 0;

    // Position 0 after a finished loop means "at the end of that loop".
    t.position = toPosition;
    // With duration 2, position 0 becomes 2 once a loop is done, but stays 0 in the first loop.
    if (t.position > t.duration)
        t.position = t.duration;
    else if (t.position <= 0.0f)
        t.position = (t.completedLoops > 0 || t.isComplete) ? t.duration : 0.0f;
    if (t.isPlaying)
        t.isPlaying = !t.isComplete;

    // With one loop done, position 0.5 of 2 is read backwards as 1.5. At the end of loop two the
    // count is already 2, so there the even count marks the backward loop.
    const bool useInversePosition = t.loopType == LoopType::Yoyo &&
                                    (t.position < t.duration ? t.completedLoops % 2 != 0 : t.completedLoops % 2 == 0);
    if (t.Apply(prevPosition, prevCompletedLoops, newCompletedSteps, useInversePosition, mode))
        return true;

    t.Invoke(t.onUpdate, "OnUpdate");
    if (!t.active)
        return true;
    for (int i = 0; i < newCompletedSteps; ++i) {
        t.Invoke(t.onStepComplete, "OnStepComplete");
        if (!t.active)
            return true;
    }
    if (t.isComplete && !wasComplete) {
        t.Invoke(t.onComplete, "OnComplete");
        if (!t.active)
            return true;
    }
    // A tween kept after completion reports OnPause; one about to be auto-killed does not.
    if (!t.isPlaying && wasPlaying && (!t.isComplete || !t.autoKill))
        t.Invoke(t.onPause, "OnPause");
    return t.autoKill && t.isComplete;
}

bool GotoElapsed(TweenCore& t, float to, UpdateMode mode)
{
    // Cleared up front so that reaching the end is not a change from playing to stopped, which
    // DoGoto would report as OnPause.
    t.isPlaying = false;
    t.delayComplete = true;
    t.elapsedDelay = t.delay;
    if (t.duration <= 0.0f) {
        // No length: done once the playhead reaches it, undone when it goes back before it.
        if (to < 0.0f)
            return DoGoto(t, 0.0f, 0, mode);
        return DoGoto(t, 0.0f, t.loops == -1 ? t.completedLoops + 1 : t.loops, mode);
    }
    to = std::max(to, 0.0f);
    // With duration 2 and 3 loops, 5 seconds gives two loops and position 1; from 6 seconds on the
    // tween rests at the end of loop three.
    int toLoops = static_cast<int>(std::floor(to / t.duration));
    float toPosition = std::fmod(to, t.duration);
    if (t.loops != -1 && toLoops >= t.loops) {
        toLoops = t.loops;
        toPosition = t.duration;
    } else if (toPosition >= t.duration) {
        toPosition = 0.0f;
    }
    return DoGoto(t, toPosition, toLoops, mode);
}

float EasedFraction(const TweenCore& t, float elapsed)
{
    if (t.duration <= 0.0f)
        return 1.0f;
    return EvaluateEase(t.ease, elapsed, t.duration, t.overshoot, t.period);
}

} // namespace engine::detail
