#pragma once

#include "engine/audio/AudioVoice.h"

#include <mutex>
#include <vector>

namespace engine {

// Mixes voices into interleaved float output at a fixed rate and channel count, resampling
// each clip linearly. Submit (main thread) and Render (the sound card's thread) may run at once.
//
// The mixer keeps its own play cursor per voice so the sound stays smooth between frames; a
// cursor that drifts more than kResyncSeconds from the position the game reports (a seek, a
// long hitch) jumps to the game's position, because game time decides what is playing.
class AudioMixer
{
public:
    static constexpr double kResyncSeconds = 0.1;

    AudioMixer(int outputRate, int outputChannels);

    void Submit(std::vector<AudioVoice> voices);
    // Writes `frames` frames (frames * channels floats), clamped to [-1, 1].
    void Render(float* out, int frames);

    int outputRate() const { return mRate; }
    int outputChannels() const { return mChannels; }
    int VoiceCount() const;

private:
    struct Playing
    {
        AudioVoice voice;
        double cursor = 0.0; // seconds
        bool finished = false;
    };
    void MixVoice(Playing& playing, float* out, int frames) const;

    int mRate;
    int mChannels;
    mutable std::mutex mMutex;
    std::vector<Playing> mPlaying;
};

} // namespace engine
