/*
 * Builds value tweens and delayed calls out of DOTween::To and DOTween::Sequence, and returns the
 * handle so the caller can configure it further.
 */
#include "engine/tween/DOVirtual.h"

#include "engine/tween/DOTween.h"

#include <memory>
#include <utility>

namespace engine {

Tween DOVirtual::Float(float from, float to, float duration, std::function<void(float)> onUpdate)
{
    // Getter, setter and update callback share this float, so it lives as long as one of them is
    // held.
    auto value = std::make_shared<float>(from);
    Tween tween = DOTween::To<float>([value] { return *value; }, [value](float v) { *value = v; }, to, duration);
    tween.OnUpdate([value, cb = std::move(onUpdate)] {
        if (cb)
            cb(*value);
    });
    return tween;
}

Sequence DOVirtual::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale)
{
    return DOTween::Sequence()
        .AppendInterval(delay)
        .OnStepComplete(std::move(callback))
        .SetUpdate(UpdateType::Normal, ignoreTimeScale);
}

} // namespace engine
