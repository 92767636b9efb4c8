/*
 * Mixes the submitted voices into a float buffer. Submit replaces the voice list and Render sums
 * it, and both take mMutex because they share mPlaying and may run on different threads. Each
 * entry has its own cursor in seconds, which Render moves on between submissions.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Distance between two positions of a clip; a looping clip wraps around.
double Drift(double a, double b, double length, bool loop)
{
    double d = std::fabs(a - b);
    if (loop && length > 0.0) {
        // The shorter way round counts: in a 10-second loop, 9.9 and 0.1 lie 9.8 apart, which
        // becomes 0.2.
        d = std::fmod(d, length);
        d = std::min(d, length - d);
    }
    return d;
}

} // namespace

AudioMixer::AudioMixer(int outputRate, int outputChannels)
    : mRate(std::max(outputRate, 1)), mChannels(std::clamp(outputChannels, 1, 2))
{}

int AudioMixer::VoiceCount() const
{
    std::lock_guard lock(mMutex);
    return static_cast<int>(mPlaying.size());
}

void AudioMixer::Submit(std::vector<AudioVoice> voices)
{
    std::vector<Playing> next;
    next.reserve(voices.size());
    std::lock_guard lock(mMutex);
    for (AudioVoice& v : voices) {
        if (!v.clip)
            continue;
        Playing p;
        p.cursor = v.position;
        auto old = std::find_if(mPlaying.begin(), mPlaying.end(), [&](const Playing& o) { return o.voice.id == v.id; });
        // A voice with a known id keeps its rendered cursor while the submitted position is close,
        // since jumping to it with each list would break up the sound. A larger gap counts as a
        // seek and also clears finished.
        if (old != mPlaying.end() && Drift(old->cursor, v.position, v.clip->length(), v.loop) <= kResyncSeconds) {
            p.cursor = old->cursor;
            p.finished = old->finished;
        }
        p.voice = std::move(v);
        next.push_back(std::move(p));
    }
    mPlaying.swap(next);
    // `next` now holds the old list; it was declared before the lock, so it is freed after the
    // lock is released and the sound card's thread never waits on clip deallocation.
}

void AudioMixer::Render(float* out, int frames)
{
    std::fill_n(out, static_cast<size_t>(frames) * static_cast<size_t>(mChannels), 0.0f);
    std::lock_guard lock(mMutex);
    for (Playing& p : mPlaying)
        if (p.voice.advancing && !p.finished)
            MixVoice(p, out, frames);
    // Clamped after summing, as voices at 0.8 and 0.5 add up to 1.3.
    for (int i = 0; i < frames * mChannels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::MixVoice(Playing& p, float* out, int frames) const
{
    const AudioClip& clip = *p.voice.clip;
    const std::vector<float>& data = clip.data();
    const int clipChannels = clip.channels();
    const double total = clip.samples();
    if (total <= 0.0) {
        p.finished = true;
        return;
    }
    // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output steps by 0.5.
    const double step = static_cast<double>(clip.frequency()) / mRate;
    const float gain = std::clamp(p.voice.volume, 0.0f, 1.0f);
    double at = p.cursor * clip.frequency();

    for (int i = 0; i < frames; ++i) {
        // Tested before each read so that index stays inside the clip. The remainder is kept on a
        // loop: 1000.25 in a 1000-frame clip goes on at 0.25.
        if (at >= total) {
            if (!p.voice.loop) {
                p.finished = true;
                break;
            }
            at = std::fmod(at, total);
        }
        const auto index = static_cast<size_t>(at);
        const float frac = static_cast<float>(at - static_cast<double>(index));
        size_t next = index + 1;
        // The last frame blends into the first one on a loop and otherwise holds its own value.
        if (next >= static_cast<size_t>(total))
            next = p.voice.loop ? 0 : index;
        float left = data[index * clipChannels];
        float leftNext = data[next * clipChannels];
        float right = clipChannels == 2 ? data[index * 2 + 1] : left;
        float rightNext = clipChannels == 2 ? data[next * 2 + 1] : leftNext;
        left += (leftNext - left) * frac;
        right += (rightNext - right) * frac;
        if (mChannels == 2) {
            out[2 * i] += left * gain;
            out[2 * i + 1] += right * gain;
        } else {
            out[i] += 0.5f * (left + right) * gain;
        }
        at += step;
    }
    p.cursor = at / clip.frequency();
}

} // namespace engine
