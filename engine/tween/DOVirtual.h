#pragma once

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace engine {

// Tweens with no target of their own (none unless SetTarget is called): they survive scene
// loads and keep firing their callbacks after the scene that made them is gone.
class DOVirtual
{
public:
    // Tweens a private float from `from` to `to`; `onUpdate(value)` runs from OnUpdate, so first
    // at the first update, never at creation. Replacing OnUpdate on the result replaces it.
    static Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate);
    // Calls `callback` after `delay` seconds (from OnStepComplete: Kill(complete) does not call it).
    // Real time by default: unaffected by Time::timeScale unless ignoreTimeScale is false.
    static Sequence DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);
};

} // namespace engine
