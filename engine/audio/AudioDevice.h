#pragma once

#include "engine/audio/AudioVoice.h"

#include <vector>

namespace engine {

// Where the mix goes. The audio system hands over the full list of sounding voices once per
// frame; a device plays them from those positions until the next list arrives.
class AudioDevice
{
public:
    virtual ~AudioDevice() = default;
    virtual void Submit(std::vector<AudioVoice> voices) = 0;
    // False for the null device: nothing reaches a speaker.
    virtual bool IsAudible() const = 0;
};

// No sound card needed: headless runs and tests. Keeps the last list for inspection.
class NullAudioDevice final : public AudioDevice
{
public:
    void Submit(std::vector<AudioVoice> voices) override { mLast = std::move(voices); }
    bool IsAudible() const override { return false; }
    const std::vector<AudioVoice>& lastVoices() const { return mLast; }

private:
    std::vector<AudioVoice> mLast;
};

} // namespace engine
