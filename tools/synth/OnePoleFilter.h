#pragma once

#include <cmath>
#include <numbers>

namespace synth {

// A one-pole low-pass filter; High() gives the matching high-pass (input minus low-pass).
class OnePoleFilter
{
public:
    OnePoleFilter(double cutoffHz, double sampleRate)
        : mCoefficient(static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * cutoffHz / sampleRate)))
    {}

    float Low(float x)
    {
        mState += mCoefficient * (x - mState);
        return mState;
    }
    float High(float x) { return x - Low(x); }

private:
    float mCoefficient;
    float mState = 0.0f;
};

} // namespace synth
