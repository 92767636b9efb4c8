#pragma once

namespace engine {

// Easing curves, with the game's tween library's formulas (Robert Penner's equations; the
// Flash family blinks between start and end `overshoot` times, `period` weighting the decay).
// Defaults: tweens ease OutQuad, sequences Linear.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

// The eased fraction at `time` of `duration` (0 at the start, 1 at the end; Back and Elastic
// overshoot). `overshoot` is Back's overshoot, Elastic's amplitude and Flash's blink count;
// `period` is Elastic's period (0 picks 0.3 × duration) and Flash's weighting.
float EvaluateEase(Ease ease, float time, float duration, float overshoot, float period);

} // namespace engine
