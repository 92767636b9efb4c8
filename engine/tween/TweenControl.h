#pragma once

#include "engine/tween/TweenCore.h"

// Operations on one tween, shared by the handles and the DOTween facade. Inside the tween
// system's update loop a kill only marks the tween; the loop removes it when it ends.
namespace engine::detail {

// Completes (unless infinite) and then kills. Nested tweens cannot be killed on their own.
void KillTween(TweenCore& t, bool complete);
// Jumps to the end and fires OnComplete (not OnStart, not OnStepComplete); false for
// infinite loops, nested or already complete tweens.
bool CompleteTween(TweenCore& t);
bool PauseTween(TweenCore& t);
bool PlayTween(TweenCore& t);
// Back to the start (reading start values now if it never ran) and playing.
bool RestartTween(TweenCore& t, bool includeDelay);

} // namespace engine::detail
