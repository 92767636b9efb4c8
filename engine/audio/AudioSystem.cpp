/*
 * Runs the sources once per frame: OnFrameStart moves their playback on, OnRender collects their
 * voices and submits the whole list to the device. mDevice is never null, since a silent device
 * fills the place until a real one is set, so it is used unchecked.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/services/Log.h"

#include <algorithm>

namespace engine {

AudioSystem::AudioSystem() : mDevice(std::make_unique<NullAudioDevice>()) {}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Current()
{
    return Runtime::Current().GetOrAddSystem<AudioSystem>();
}

bool AudioSystem::OpenOutput()
{
    if (mDevice->IsAudible())
        return true;
    std::string error;
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open(error);
    if (!device) {
        Debug::LogWarningf("Audio: {}; playing without sound", error);
        return false;
    }
    mDevice = std::move(device);
    return true;
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device)
{
    mDevice = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

void AudioSystem::Add(AudioSource& source)
{
    // A source listed twice would advance twice per frame and submit its voices twice.
    if (std::find(mSources.begin(), mSources.end(), &source) == mSources.end())
        mSources.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source)
{
    std::erase(mSources, &source);
}

void AudioSystem::OnFrameStart()
{
    // Both pauses hold every source, including those on unscaled time.
    if (mListenerPaused || mApplicationPaused)
        return;
    // A source's Advance never adds or removes sources, so the list is stable here.
    for (AudioSource* source : mSources)
        source->Advance(Time::deltaTime, Time::unscaledDeltaTime);
}

void AudioSystem::OnRender()
{
    std::vector<AudioVoice> voices;
    if (!mApplicationPaused) {
        const bool clockRunning = Time::timeScale > 0.0f && !mListenerPaused;
        const float gain = mListenerPaused ? 0.0f : mListenerVolume;
        for (const AudioSource* source : mSources)
            source->CollectVoices(voices, gain, clockRunning);
        // CollectVoices reports unscaled sources as advancing whatever clockRunning says, yet
        // OnFrameStart holds them too while the listener is paused.
        if (mListenerPaused)
            for (AudioVoice& v : voices)
                v.advancing = false;
    }
    mDevice->Submit(std::move(voices));
}

void AudioSystem::OnApplicationPause(bool paused)
{
    mApplicationPaused = paused;
    // Submits an empty list at once instead of waiting for the next OnRender.
    if (paused)
        mDevice->Submit({});
}

} // namespace engine
