#pragma once

#include <cmath>
#include <numbers>

namespace synth {

enum class Wave { Sine, Triangle, Square, Saw };

// One period of `wave` at `phase` (in cycles; only the fractional part matters), in [-1, 1].
inline float Oscillate(Wave wave, double phase)
{
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
    case Wave::Triangle:
        return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    case Wave::Square:
        return p < 0.5 ? 1.0f : -1.0f;
    case Wave::Saw:
        return static_cast<float>(2.0 * p - 1.0);
    }
    return 0.0f;
}

// The frequency of a note: 69 is A4 (440 Hz), 60 is middle C.
inline double NoteFrequency(double midiNote)
{
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

} // namespace synth
