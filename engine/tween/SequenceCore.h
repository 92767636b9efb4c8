#pragma once

#include "engine/tween/TweenCore.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine::detail {

// A timeline of child tweens and callbacks. Children lose their own delay (it becomes an
// offset), autoKill and infinite loops; the sequence's update type, time base, ease and loops
// govern the whole timeline. A callback fires when the playhead passes its time.
class SequenceCore final : public TweenCore
{
public:
    SequenceCore();

    bool Startup() override;
    bool Apply(float prevPosition, int prevCompletedLoops, int newCompletedSteps, bool useInversePosition,
               UpdateMode mode) override;
    bool IsSequence() const override { return true; }
    void KillNested() override;

    // False (with a warning) when the child cannot join: already running, nested, killed.
    bool CanAdd(const TweenCore& child) const;
    void Insert(std::shared_ptr<TweenCore> child, float at);
    void InsertCallback(std::function<void()> callback, float at);
    // Shifts everything already placed later by `seconds`.
    void ShiftAll(float seconds);
    float lastInsertTime = 0.0f;

private:
    struct Item
    {
        float start = 0.0f;
        float end = 0.0f;
        std::shared_ptr<TweenCore> tween; // null for a callback
        std::function<void()> callback;
    };
    // Moves every child from `from` to `to` (either direction). Callbacks fire only when
    // `fireCallbacks`. Returns true when the sequence must be killed.
    bool Cycle(float from, float to, UpdateMode mode, bool fireCallbacks);

    std::vector<Item> mItems;
};

} // namespace engine::detail
