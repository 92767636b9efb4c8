/*
 * Builds a mono sound by adding notes into a float buffer, then reshaping and scaling the sum.
 * AddTone places its samples through Add, which wraps or drops those outside the buffer. Process
 * and Normalize work on what is already there, so the order of calls matters and scaling belongs
 * last.
 */
#include "SampleBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

SampleBuffer::SampleBuffer(double seconds, int rate, bool looping)
    : mSamples(static_cast<size_t>(std::lround(seconds * rate)), 0.0f), mRate(rate), mLooping(looping)
{}

void SampleBuffer::Add(long index, float value)
{
    const auto size = static_cast<long>(mSamples.size());
    // The second modulo handles negative indexes: with size 10, -3 becomes 7.
    if (mLooping)
        index = ((index % size) + size) % size;
    if (index >= 0 && index < size)
        mSamples[static_cast<size_t>(index)] += value;
}

void SampleBuffer::AddTone(double start, double duration, double fromHz, double toHz, Wave wave,
                           const Envelope& envelope, float gain, double vibratoHz, double vibratoDepth)
{
    const long first = std::lround(start * mRate);
    const long count = std::lround(duration * mRate);
    const double ratio = toHz / fromHz;
    double phase = 0.0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / mRate;
        // Equal times give equal pitch ratios: from 100 to 400 Hz, the halfway pitch is 200.
        double hz = fromHz * std::pow(ratio, t / duration);
        if (vibratoHz > 0.0)
            hz *= 1.0 + vibratoDepth * std::sin(2.0 * std::numbers::pi * vibratoHz * t);
        Add(first + i, gain * envelope.At(t, duration) * Oscillate(wave, phase));
        // Phase is summed step by step because hz changes; hz * t would give wrong pitches during
        // a glide.
        phase += hz / mRate;
    }
}

void SampleBuffer::AddSustained(double hz, Wave wave, const std::function<float(double)>& amplitude)
{
    for (size_t i = 0; i < mSamples.size(); ++i) {
        const double t = static_cast<double>(i) / mRate;
        mSamples[i] += amplitude(t) * Oscillate(wave, hz * t);
    }
}

void SampleBuffer::Process(const std::function<float(long, float)>& process)
{
    // Both passes read this copy, so the second does not process the first one's output.
    const std::vector<float> input = mSamples;
    for (int pass = 0; pass < (mLooping ? 2 : 1); ++pass)
        for (size_t i = 0; i < input.size(); ++i)
            mSamples[i] = process(static_cast<long>(i), input[i]);
}

void SampleBuffer::Normalize(float peak)
{
    float loudest = 0.0f;
    for (float s : mSamples)
        loudest = std::max(loudest, std::fabs(s));
    // A silent buffer has nothing to scale and would divide by zero.
    if (loudest <= 0.0f)
        return;
    const float scale = peak / loudest;
    for (float& s : mSamples)
        s *= scale;
}

} // namespace synth
