#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/RuntimeSystem.h"

#include <memory>
#include <vector>

namespace engine {

class AudioSource;

// Keeps the active sources of the current runtime, moves their playback on at the start of
// each frame (before any Update, so a clip started this frame begins counting next frame) and
// hands the sounding voices to the device after rendering. Starts with the null device; the
// window calls OpenOutput for real sound.
class AudioSystem final : public RuntimeSystem
{
public:
    AudioSystem();
    ~AudioSystem() override;

    static AudioSystem& Current();

    // Opens the sound card. On failure logs a warning and keeps the null device: the game runs
    // silent but every source behaves the same. Returns whether sound reaches a speaker.
    bool OpenOutput();
    void SetDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& device() const { return *mDevice; }

    float listenerVolume() const { return mListenerVolume; }
    void SetListenerVolume(float value) { mListenerVolume = value; }
    bool listenerPaused() const { return mListenerPaused; }
    void SetListenerPaused(bool value) { mListenerPaused = value; }

    // Source use: the active sources, in the order they became active.
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    int SourceCount() const { return static_cast<int>(mSources.size()); }

    void OnFrameStart() override;
    void OnRender() override;
    void OnApplicationPause(bool paused) override;

private:
    std::unique_ptr<AudioDevice> mDevice;
    std::vector<AudioSource*> mSources; // removed by the sources themselves on disable or death
    float mListenerVolume = 1.0f;
    bool mListenerPaused = false;
    bool mApplicationPaused = false;
};

} // namespace engine
