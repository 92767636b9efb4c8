/*
 * Turns elapsed time into an eased fraction. EvaluateEase picks the curve, computes the short ones
 * in place and passes the power, bounce, elastic and flash families to the helpers above it.
 * Nothing is stored between calls, so equal arguments give equal results. The duration has to be
 * above zero, because time is divided by it before the curve is chosen.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas with the same steepness, 7.5625 = 2.75 * 2.75, so the first reaches 1 at time 1 /
// 2.75. Each later arc is centred on its own low point and lifted (0.75, 0.9375, 0.984375) so that
// it touches 1 at both of its borders and the curve has no jumps.
float OutBounce(float time, float duration)
{
    float t = time / duration;
    if (t < 1.0f / 2.75f)
        return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// OutBounce mirrored in both time and value.
float InBounce(float time, float duration)
{
    return 1.0f - OutBounce(duration - time, duration);
}

float InOutBounce(float time, float duration)
{
    // Each half runs a full bounce at double speed and half height. At 0.75 of a duration of 1,
    // OutBounce is read at 0.5 and gives 0.765625, so the result is 0.8828125.
    if (time < duration * 0.5f)
        return InBounce(time * 2.0f, duration) * 0.5f;
    return OutBounce(time * 2.0f - duration, duration) * 0.5f + 0.5f;
}

// Elastic's phase shift; an amplitude below 1 is raised to 1.
float ElasticShift(float& amplitude, float period)
{
    if (amplitude < 1.0f) {
        // Written through the reference, so the caller's wave is scaled by the raised amplitude
        // too. A quarter period is what the asin formula below gives for amplitude 1; below 1 that
        // asin would have no value.
        amplitude = 1.0f;
        return period / 4.0f;
    }
    return period / kTwoPi * std::asin(1.0f / amplitude);
}

float InElastic(float time, float duration, float amplitude, float period)
{
    // At time 0 the formula still leaves a swing of up to amplitude / 1024, so the two ends are
    // returned exactly.
    if (time == 0.0f)
        return 0.0f;
    float t = time / duration;
    if (t == 1.0f)
        return 1.0f;
    // A zero period would divide by zero in the sine below.
    if (period == 0.0f)
        period = duration * 0.3f;
    const float s = ElasticShift(amplitude, period);
    // Moves t to -1..0, so the power of two grows from 1/1024 to 1 and the swings widen towards
    // the end.
    t -= 1.0f;
    return -(amplitude * std::pow(2.0f, 10.0f * t) * std::sin((t * duration - s) * kTwoPi / period));
}

float OutElastic(float time, float duration, float amplitude, float period)
{
    if (time == 0.0f)
        return 0.0f;
    const float t = time / duration;
    if (t == 1.0f)
        return 1.0f;
    if (period == 0.0f)
        period = duration * 0.3f;
    const float s = ElasticShift(amplitude, period);
    // The swings shrink around 1, the mirror of InElastic's growth.
    return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t * duration - s) * kTwoPi / period) + 1.0f;
}

float InOutElastic(float time, float duration, float amplitude, float period)
{
    if (time == 0.0f)
        return 0.0f;
    float t = time / (duration * 0.5f);
    if (t == 2.0f)
        return 1.0f;
    if (period == 0.0f)
        period = duration * (0.3f * 1.5f);
    const float s = ElasticShift(amplitude, period);
    // t now runs from -1 to 1: the negative half grows like InElastic, the positive half decays
    // around 1, and both use the same wave.
    t -= 1.0f;
    const float wave = amplitude * std::sin((t * duration - s) * kTwoPi / period);
    if (t < 0.0f)
        return -0.5f * std::pow(2.0f, 10.0f * t) * wave;
    return std::pow(2.0f, -10.0f * t) * wave * 0.5f + 1.0f;
}

// Flash: `overshoot` steps alternating towards and back from the end; a positive period
// decays the swings back, a negative one grows them.
float FlashWeighted(float overshoot, float period, int stepIndex, float res)
{
    float weighted = 0.0f;
    float finalDecimals = 0.0f;
    if (period > 0.0f) {
        const float truncated = std::trunc(overshoot);
        finalDecimals = overshoot - truncated;
        // An odd whole count finishes on a step towards the end, which the decay would pull down
        // to 0. This term lifts it back: overshoot 3, period 1, step 3 and res 1 give a weighted
        // value of 0 plus 1, so the flash ends at 1.
        if (std::fmod(truncated, 2.0f) > 0.0f)
            finalDecimals = 1.0f - finalDecimals;
        finalDecimals = finalDecimals * static_cast<float>(stepIndex) / overshoot;
        weighted = res * (overshoot - static_cast<float>(stepIndex)) / overshoot;
    } else if (period < 0.0f) {
        period = -period;
        weighted = res * static_cast<float>(stepIndex) / overshoot;
    }
    // The period is the blend weight between the plain and the weighted swing, so 0 leaves res
    // unchanged. The added term can push the sum past 1, hence the cap below.
    res += (weighted - res) * period + finalDecimals;
    return res > 1.0f ? 1.0f : res;
}

enum class FlashShape { Linear, In, Out, InOut };

// Splits the duration into overshoot steps, odd ones rising and even ones falling, and eases
// inside the current step. With duration 1, overshoot 4 and time 0.3, the step is 2 and its length
// 0.25; the time left to fall is 0.2, so Linear gives 0.8. Overshoot must not be 0, since the step
// length divides by it.
float FlashEase(FlashShape shape, float time, float duration, float overshoot, float period)
{
    // Time 0 gives step 0, which counts as a falling step with no time left, so the result is 0.
    const int stepIndex = static_cast<int>(std::ceil(time / duration * overshoot));
    const float stepDuration = duration / overshoot;
    time -= stepDuration * static_cast<float>(stepIndex - 1);
    const float dir = (stepIndex % 2 != 0) ? 1.0f : -1.0f;
    if (dir < 0.0f)
        time -= stepDuration;
    time *= dir;
    float res = 0.0f;
    switch (shape) {
    case FlashShape::Linear:
        res = time / stepDuration;
        break;
    case FlashShape::In:
        time /= stepDuration;
        res = time * time;
        break;
    case FlashShape::Out:
        time /= stepDuration;
        res = -time * (time - 2.0f);
        break;
    case FlashShape::InOut:
        time /= stepDuration * 0.5f;
        if (time < 1.0f) {
            res = 0.5f * time * time;
        } else {
            time -= 1.0f;
            res = -0.5f * (time * (time - 2.0f) - 1.0f);
        }
        break;
    }
    return FlashWeighted(overshoot, period, stepIndex, res);
}

// Repeated products, in the order the reference formulas multiply, so results match to the bit.
float IntPow(float x, int n)
{
    // Starts at x and multiplies n - 1 times, so n has to be at least 1; the callers here pass 3
    // to 5.
    float r = x;
    for (int i = 1; i < n; ++i)
        r *= x;
    return r;
}

// The power curves (Cubic, Quart, Quint): In t^n, Out 1 - (1 - t)^n, InOut piecewise.
float PowIn(float t, int n)
{
    return IntPow(t, n);
}
float PowOut(float t, int n)
{
    const float u = t - 1.0f;
    // u is at most 0 within the duration, so an even power loses the sign and has to be negated.
    // At t = 0.5, n = 4 gives 1 - 0.0625 = 0.9375 and n = 3 gives -0.125 + 1 = 0.875.
    return n % 2 == 0 ? -(IntPow(u, n) - 1.0f) : IntPow(u, n) + 1.0f;
}
float PowInOut(float time, float duration, int n)
{
    float t = time / (duration * 0.5f);
    if (t < 1.0f)
        return 0.5f * IntPow(t, n);
    // The second half measures back from the end, so t is -1..0 here. At 0.75 of the duration with
    // n = 3, t is -0.5 and the result is 0.5 * (-0.125 + 2) = 0.9375.
    t -= 2.0f;
    return n % 2 == 0 ? -0.5f * (IntPow(t, n) - 2.0f) : 0.5f * (IntPow(t, n) + 2.0f);
}

} // namespace

float EvaluateEase(Ease ease, float time, float duration, float overshoot, float period)
{
    const float t = time / duration;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return -std::cos(t * kHalfPi) + 1.0f;
    case Ease::OutSine:
        return std::sin(t * kHalfPi);
    case Ease::InOutSine:
        return -0.5f * (std::cos(kPi * time / duration) - 1.0f);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2.0f);
    case Ease::InOutQuad: {
        float h = time / (duration * 0.5f);
        if (h < 1.0f)
            return 0.5f * h * h;
        // Restarts h at 0 for the second half; both halves give 0.5 where they meet.
        h -= 1.0f;
        return -0.5f * (h * (h - 2.0f) - 1.0f);
    }
    case Ease::InCubic:
        return PowIn(t, 3);
    case Ease::OutCubic:
        return PowOut(t, 3);
    case Ease::InOutCubic:
        return PowInOut(time, duration, 3);
    case Ease::InQuart:
        return PowIn(t, 4);
    case Ease::OutQuart:
        return PowOut(t, 4);
    case Ease::InOutQuart:
        return PowInOut(time, duration, 4);
    case Ease::InQuint:
        return PowIn(t, 5);
    case Ease::OutQuint:
        return PowOut(t, 5);
    case Ease::InOutQuint:
        return PowInOut(time, duration, 5);
    case Ease::InExpo:
        // The power alone would start at 1/1024 instead of 0; OutExpo has the same gap at its end.
        return time == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo:
        return time == duration ? 1.0f : -std::pow(2.0f, -10.0f * time / duration) + 1.0f;
    case Ease::InOutExpo: {
        if (time == 0.0f)
            return 0.0f;
        if (time == duration)
            return 1.0f;
        const float h = time / (duration * 0.5f);
        if (h < 1.0f)
            return 0.5f * std::pow(2.0f, 10.0f * (h - 1.0f));
        return 0.5f * (-std::pow(2.0f, -10.0f * (h - 1.0f)) + 2.0f);
    }
    case Ease::InCirc:
        // Time must stay within the duration: past it, 1 - t * t is negative and the root is NaN.
        return -(std::sqrt(1.0f - t * t) - 1.0f);
    case Ease::OutCirc: {
        const float u = t - 1.0f;
        return std::sqrt(1.0f - u * u);
    }
    case Ease::InOutCirc: {
        float h = time / (duration * 0.5f);
        if (h < 1.0f)
            return -0.5f * (std::sqrt(1.0f - h * h) - 1.0f);
        h -= 2.0f;
        return 0.5f * (std::sqrt(1.0f - h * h) + 1.0f);
    }
    case Ease::InElastic:
        return InElastic(time, duration, overshoot, period);
    case Ease::OutElastic:
        return OutElastic(time, duration, overshoot, period);
    case Ease::InOutElastic:
        return InOutElastic(time, duration, overshoot, period);
    case Ease::InBack:
        return t * t * ((overshoot + 1.0f) * t - overshoot);
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
    }
    case Ease::InOutBack: {
        // Both halves are drawn at half height, which would halve the dip as well. The larger s
        // makes up for it: with overshoot 1.70158, InBack and this curve both dip by about 0.1.
        const float s = overshoot * 1.525f;
        float h = time / (duration * 0.5f);
        if (h < 1.0f)
            return 0.5f * (h * h * ((s + 1.0f) * h - s));
        h -= 2.0f;
        return 0.5f * (h * h * ((s + 1.0f) * h + s) + 2.0f);
    }
    case Ease::InBounce:
        return InBounce(time, duration);
    case Ease::OutBounce:
        return OutBounce(time, duration);
    case Ease::InOutBounce:
        return InOutBounce(time, duration);
    case Ease::Flash:
        return FlashEase(FlashShape::Linear, time, duration, overshoot, period);
    case Ease::InFlash:
        return FlashEase(FlashShape::In, time, duration, overshoot, period);
    case Ease::OutFlash:
        return FlashEase(FlashShape::Out, time, duration, overshoot, period);
    case Ease::InOutFlash:
        return FlashEase(FlashShape::InOut, time, duration, overshoot, period);
    }
    // Reached only by a value that is not a named Ease, which then eases as OutQuad.
    return -t * (t - 2.0f);
}

} // namespace engine
