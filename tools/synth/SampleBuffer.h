#pragma once

#include "Envelope.h"
#include "Oscillator.h"

#include <functional>
#include <vector>

namespace synth {

// A mono sound being built. A looping buffer wraps: whatever is written past its end lands at
// its start, so a note ringing over the loop point continues seamlessly when the loop repeats.
class SampleBuffer
{
public:
    SampleBuffer(double seconds, int rate, bool looping);

    int rate() const { return mRate; }
    double seconds() const { return static_cast<double>(mSamples.size()) / mRate; }
    bool looping() const { return mLooping; }
    const std::vector<float>& samples() const { return mSamples; }

    void Add(long index, float value);
    // A note from `start` for `duration` seconds whose pitch glides exponentially from `fromHz`
    // to `toHz`, shaped by `envelope`. `vibratoHz`/`vibratoDepth` (a fraction of the pitch)
    // add a wobble.
    void AddTone(double start, double duration, double fromHz, double toHz, Wave wave, const Envelope& envelope,
                 float gain, double vibratoHz = 0.0, double vibratoDepth = 0.0);
    // A tone at a constant frequency over the whole buffer with phase carried across the loop
    // point: pick a frequency with a whole number of cycles per loop. `amplitude` is given the
    // time in seconds.
    void AddSustained(double hz, Wave wave, const std::function<float(double)>& amplitude);
    // Runs `process` over every sample (index, current value → new value). For a looping buffer
    // the pass runs twice and keeps the second, so filters start in the state they end in.
    void Process(const std::function<float(long, float)>& process);
    // Scales so the loudest sample reaches `peak`.
    void Normalize(float peak);

private:
    std::vector<float> mSamples;
    int mRate;
    bool mLooping;
};

} // namespace synth
