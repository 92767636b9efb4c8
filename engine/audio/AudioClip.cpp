/*
 * Creates silent clips and fills them with samples; the constructor checks nothing, so its buffer
 * size and the division in length() depend on the limits that Create enforces.
 */
#include "engine/audio/AudioClip.h"

#include "engine/services/Log.h"

#include <algorithm>

namespace engine {

AudioClip::AudioClip(std::string clipName, int lengthSamples, int channels, int frequency)
    : mSamples(lengthSamples), mChannels(channels), mFrequency(frequency),
      mData(static_cast<size_t>(lengthSamples) * static_cast<size_t>(channels), 0.0f)
{
    name = std::move(clipName);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string clipName, int lengthSamples, int channels, int frequency)
{
    if (lengthSamples <= 0 || channels < 1 || channels > 2 || frequency < 1 || frequency > 192000) {
        Debug::LogErrorf("AudioClip '{}': invalid format ({} frames, {} channels, {} Hz)", clipName, lengthSamples,
                         channels, frequency);
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(clipName), lengthSamples, channels, frequency);
}

bool AudioClip::SetData(const std::vector<float>& samples, int offsetSamples)
{
    if (offsetSamples < 0 || offsetSamples >= mSamples) {
        Debug::LogErrorf("AudioClip '{}': SetData offset {} is outside 0..{}", name, offsetSamples, mSamples - 1);
        return false;
    }
    // Offsets count frames while the buffer counts samples: frame 100 of a stereo clip starts at
    // index 200. The range check above keeps start inside the buffer, so the subtraction below
    // cannot wrap around.
    const size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(mChannels);
    const size_t count = std::min(samples.size(), mData.size() - start);
    std::copy_n(samples.begin(), count, mData.begin() + static_cast<std::ptrdiff_t>(start));
    return true;
}

} // namespace engine
