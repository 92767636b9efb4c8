/*
 * Computes one animated value and hands it to a setter. Startup must succeed before Apply, because
 * it fixes the start, end and change that Apply only reads; Apply then takes position and loop
 * count from the base class, eases, optionally rounds and masks, and writes. A dead target or a
 * throwing accessor stops the tween through the return value, so no exception from them reaches
 * the update loop.
 */
#pragma once

#include "engine/services/Log.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenValue.h"

#include <exception>
#include <functional>
#include <utility>

namespace engine::detail {

// A tween of one value reached through a getter and a setter (float, Vector2, Vector3, Color).
// The start value is read at the first update that moves the tween, not at creation.
template <typename T> class ValueTween final : public TweenCore
{
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float seconds)
        : endValue(end), mGetter(std::move(getter)), mSetter(std::move(setter))
    {
        duration = seconds;
    }

    bool Startup() override
    {
        // Checked first, since the getter may reach into the target.
        if (!TargetAlive())
            return false;
        try {
            startValue = mGetter();
        } catch (const std::exception& e) {
            Debug::LogWarningf("Tween {} stopped: reading its start value threw: {}", Describe(), e.what());
            return false;
        } catch (...) {
            Debug::LogWarningf("Tween {} stopped: reading its start value threw", Describe());
            return false;
        }
        // Turns the offset into an absolute end: start 3 and offset 2 give end 5. It must run once
        // only, or the offset would be added again; startupDone tells callers not to repeat it.
        if (relative)
            endValue = Add(startValue, endValue);
        changeValue = Sub(endValue, startValue);
        startupDone = true;
        return true;
    }

    bool Apply(float, int, int, bool useInversePosition, UpdateMode) override
    {
        if (!TargetAlive())
            return true;
        const float at = useInversePosition ? duration - position : position;
        T start = startValue;
        // With a change of 10, the second loop starts 10 higher. Once complete, the count already
        // includes the last loop, so one is taken off: three loops end at 20 + 10 = 30.
        if (loopType == LoopType::Incremental)
            start =
                Add(start, Scale(changeValue, static_cast<float>(isComplete ? completedLoops - 1 : completedLoops)));
        T value = Add(start, Scale(changeValue, EasedFraction(*this, at)));
        if (snapping)
            value = Snap(value);
        try {
            // The live value is read afresh on every write, so changes made elsewhere to the
            // unmasked axes survive. Masking after snapping keeps those axes from being rounded.
            if (axes != AxisAll)
                value = Mask(mGetter(), value, axes);
            mSetter(value);
        } catch (const std::exception& e) {
            Debug::LogWarningf("Tween {} stopped: its target threw: {}", Describe(), e.what());
            return true;
        } catch (...) {
            Debug::LogWarningf("Tween {} stopped: its target threw", Describe());
            return true;
        }
        return false;
    }

    T startValue{};
    T endValue{};
    T changeValue{};
    bool snapping = false; // every written component is rounded to a whole number
    unsigned axes = AxisAll;

private:
    std::function<T()> mGetter;
    std::function<void(T)> mSetter;
};

} // namespace engine::detail
