#pragma once

#include "engine/content/Asset.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Sound data in memory: interleaved float samples in [-1, 1]. An asset (Resources loads
// "Sounds/Draw" from Sounds/Draw.wav), shared read-only by every source that plays it.
class AudioClip : public Asset
{
public:
    // A silent clip of `lengthSamples` frames. Returns null (with an error logged) for a
    // non-positive length, channel count outside 1..2 or frequency outside 1..192000.
    static std::shared_ptr<AudioClip> Create(std::string clipName, int lengthSamples, int channels, int frequency);

    // Frames (one sample per channel each).
    int samples() const { return mSamples; }
    int channels() const { return mChannels; }
    int frequency() const { return mFrequency; }
    // Seconds at normal pitch.
    float length() const { return static_cast<float>(mSamples) / static_cast<float>(mFrequency); }

    // Interleaved samples, channels() per frame.
    const std::vector<float>& data() const { return mData; }
    // Copies `samples` into the clip from frame `offsetSamples`; what does not fit is dropped.
    bool SetData(const std::vector<float>& samples, int offsetSamples);

    AudioClip(std::string clipName, int lengthSamples, int channels, int frequency);

private:
    int mSamples;
    int mChannels;
    int mFrequency;
    std::vector<float> mData;
};

} // namespace engine
