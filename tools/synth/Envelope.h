#pragma once

#include <algorithm>

namespace synth {

// Attack, decay to a sustain level, release at the end of the note; all in seconds.
struct Envelope
{
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.0;
    double release = 0.02;

    // The level at `t` seconds into a note `duration` long, in [0, 1].
    float At(double t, double duration) const
    {
        if (t < 0.0 || t >= duration)
            return 0.0f;
        double level;
        if (t < attack)
            level = t / attack;
        else if (t < attack + decay) {
            // A curved fall: quick at first, then easing into the sustain level.
            const double left = 1.0 - (t - attack) / decay;
            level = sustain + (1.0 - sustain) * left * left;
        } else
            level = sustain;
        const double untilEnd = duration - t;
        if (untilEnd < release)
            level *= untilEnd / release;
        return static_cast<float>(std::clamp(level, 0.0, 1.0));
    }
};

// A percussive shape: instant attack, then a curved fall to silence over `seconds`.
inline Envelope Pluck(double seconds)
{
    return {0.002, seconds, 0.0, std::min(0.02, seconds / 4)};
}

} // namespace synth
