#pragma once

#include <cstdint>

namespace synth {

// White noise from a fixed-seed generator, so every run of the tool writes the same bytes.
class NoiseSource
{
public:
    explicit NoiseSource(uint32_t seed) : mState(seed ? seed : 1u) {}

    // Uniform in [-1, 1].
    float Next() { return static_cast<float>(NextUnit() * 2.0 - 1.0); }
    // Uniform in [0, 1).
    double NextUnit()
    {
        // xorshift32
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return static_cast<double>(mState) / 4294967296.0;
    }

private:
    uint32_t mState;
};

} // namespace synth
