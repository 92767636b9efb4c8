/*
 * Runs child tweens and callbacks along one shared timeline. Insert and InsertCallback collect
 * items and stretch duration to cover them, Startup sorts them by start time, and each update then
 * turns loop progress into one or more playhead moves in Apply. Cycle carries out a single move,
 * driving the children it touches and firing the callbacks it crosses. Cycle depends on the sorted
 * order, so items must be in place before Startup runs. A true result from Cycle or Apply means
 * the sequence must be killed.
 */
#include "engine/tween/SequenceCore.h"

#include "engine/services/Log.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace engine::detail {

SequenceCore::SequenceCore()
{
    ease = Ease::Linear;
}

bool SequenceCore::CanAdd(const TweenCore& child) const
{
    // Insert repeats none of these checks, so ask here first. It marks the child sequenced and
    // locked, which makes a second attempt with the same child fail.
    if (&child == this || !child.active || child.isSequenced || child.creationLocked) {
        Debug::LogWarningf("Sequence {}: the tween {} cannot join (killed, nested or already running)", Describe(),
                           child.Describe());
        return false;
    }
    return true;
}

void SequenceCore::Insert(std::shared_ptr<TweenCore> child, float at)
{
    // The delay moves into the start time: at 1 with delay 0.5, duration 2 and 3 loops gives start
    // 1.5 and end 7.5.
    at += child->delay;
    lastInsertTime = at;
    child->isSequenced = true;
    child->creationLocked = true;
    // The child must outlive its own completion, because a Restart or Yoyo loop winds it back and
    // plays it again.
    child->autoKill = false;
    child->delay = child->elapsedDelay = 0.0f;
    child->delayComplete = true;
    // The end time must be finite, since the sequence's duration is computed from it.
    if (child->loops == -1)
        child->loops = INT_MAX;
    const double fullTime = static_cast<double>(child->duration) * child->loops;
    Item item;
    item.start = at;
    item.end = static_cast<float>(at + fullTime);
    item.tween = std::move(child);
    duration = std::max(duration, item.end);
    mItems.push_back(std::move(item));
}

void SequenceCore::InsertCallback(std::function<void()> callback, float at)
{
    Item item;
    item.start = item.end = at;
    item.callback = std::move(callback);
    // Without this, a callback placed after the last tween would lie beyond the end and not be
    // reached.
    duration = std::max(duration, at);
    mItems.push_back(std::move(item));
}

void SequenceCore::ShiftAll(float seconds)
{
    // Moves the items only; duration and lastInsertTime keep their values.
    for (Item& item : mItems) {
        item.start += seconds;
        item.end += seconds;
    }
}

bool SequenceCore::Startup()
{
    if (mItems.empty() && !onStart && !onPlay && !onUpdate && !onStepComplete && !onComplete && !onKill && !onPause) {
        return false;
    }
    // Stable, so items with equal starts run in the order they were added, and in reverse order
    // when playing backwards.
    std::stable_sort(mItems.begin(), mItems.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
    startupDone = true;
    return true;
}

void SequenceCore::KillNested()
{
    // Emptying mItems before despawning means a nested call made meanwhile finds nothing left to
    // kill.
    auto items = std::move(mItems);
    mItems.clear();
    for (Item& item : items)
        if (item.tween)
            item.tween->Despawn();
}

bool SequenceCore::Cycle(float from, float to, UpdateMode mode, bool fireCallbacks)
{
    const bool fire = fireCallbacks && mode == UpdateMode::Update;
    if (to < from) {
        for (size_t i = mItems.size(); i-- > 0;) {
            // Checked before indexing, because a killed sequence may already have an empty mItems.
            if (!active)
                return true;
            Item& item = mItems[i];
            if (item.end < to || item.start > from)
                continue;
            // Hold the child: a callback may kill the sequence, which drops its items.
            if (!item.tween) {
                // Moving back from 2 to 1 fires a callback at 1 but not one at 2, where the move
                // began.
                if (fire && item.start < from)
                    Invoke(item.callback, "sequence callback");
                continue;
            }
            const auto child = item.tween;
            // A child that never started has nothing to wind back.
            if (!child->startupDone)
                continue;
            if (GotoElapsed(*child, to - item.start, mode))
                return true;
        }
        return !active;
    }
    for (size_t i = 0; i < mItems.size(); ++i) {
        if (!active)
            return true;
        Item& item = mItems[i];
        if (item.start > to || item.end < from)
            continue;
        if (!item.tween) {
            // Crossed this update; a callback at 0 fires when a loop starts from 0.
            if (fire && (item.start > from || (item.start == 0.0f && from == 0.0f)))
                Invoke(item.callback, "sequence callback");
            continue;
        }
        const auto child = item.tween;
        // Child time is the playhead minus the child's start, and may exceed its length: moving to
        // 5 with start 1 passes 4, even to a child lasting 2.
        if (GotoElapsed(*child, to - item.start, mode))
            return true;
    }
    return !active;
}

bool SequenceCore::Apply(float prevPosition, int prevCompletedLoops, int newCompletedSteps, bool useInversePosition,
                         UpdateMode mode)
{
    float prevPos = prevPosition;
    float newPos = position;
    if (ease != Ease::Linear && duration > 0.0f) {
        prevPos = duration * EvaluateEase(ease, prevPos, duration, overshoot, period);
        newPos = duration * EvaluateEase(ease, newPos, duration, overshoot, period);
    }
    // At a loop end the finished loop is already counted, so the parity test flips: parked after
    // loop one, the count is 1 but the playhead still belongs to the forward pass.
    bool prevInverse =
        loopType == LoopType::Yoyo && (prevPos < duration ? prevCompletedLoops % 2 != 0 : prevCompletedLoops % 2 == 0);

    float to = 0.0f;
    if (newCompletedSteps > 0) {
        if (mode == UpdateMode::Update) {
            // Finish every loop this update crossed, firing what lies on the way.
            const int loopsBefore = completedLoops;
            const float positionBefore = position;
            float from = prevInverse ? duration - prevPos : prevPos;
            for (int cycle = 0; cycle < newCompletedSteps; ++cycle) {
                if (cycle > 0)
                    from = to;
                to = prevInverse ? 0.0f : duration;
                if (cycle > 0 && loopType == LoopType::Restart)
                    from = 0.0f;
                if (Cycle(from, to, mode, true))
                    return true;
                // Rewinds children silently between whole loops. The last rewind waits until it is
                // known that play goes on.
                if (loopType == LoopType::Restart && cycle + 1 < newCompletedSteps &&
                    Cycle(duration, 0.0f, UpdateMode::Goto, false))
                    return true;
                if (loopType == LoopType::Yoyo)
                    prevInverse = !prevInverse;
            }
            // A callback restarted or completed the sequence: its own move already applied.
            if (loopsBefore != completedLoops || positionBefore != position)
                return !active;
            // Complete, or parked exactly at the end of the loop just finished: nothing left to play.
            if (isComplete || position >= duration)
                return false;
        } else {
            // An odd number of crossed loops reverses direction, so the old position is mirrored
            // to keep the real playhead: with duration 2, position 0.5 becomes 1.5, and the
            // inverse reading below turns it back into 0.5.
            if (loopType == LoopType::Yoyo && newCompletedSteps % 2 != 0) {
                prevInverse = !prevInverse;
                prevPos = duration - prevPos;
            }
            newCompletedSteps = 0;
        }
    }
    float from = 0.0f;
    if (newCompletedSteps > 0) {
        from = useInversePosition ? duration : 0.0f;
        // With duration 2, going from 1.5 to 0.5 of the next Restart loop plays 1.5 to 2 above,
        // rewinds here, then plays 0 to 0.5 below.
        if (loopType == LoopType::Restart && to > 0.0f && Cycle(duration, 0.0f, UpdateMode::Goto, false))
            return true;
    } else if (mode == UpdateMode::Update) {
        from = prevInverse ? duration - prevPos : prevPos;
        // Leaving a loop end it was parked on: a Restart loop begins again from 0.
        if (loopType == LoopType::Restart && prevPos >= duration && prevCompletedLoops > 0) {
            if (Cycle(duration, 0.0f, UpdateMode::Goto, false))
                return true;
            from = 0.0f;
        }
    } else {
        from = useInversePosition ? duration - prevPos : prevPos;
    }
    return Cycle(from, useInversePosition ? duration - newPos : newPos, mode, true);
}

} // namespace engine::detail
