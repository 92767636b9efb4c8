#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Behaviour.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Plays a clip. Playback runs on game time: the position advances by Time::deltaTime each frame
// (not at all while Time::timeScale is 0 or the listener is paused), and a clip that does not
// loop stops being isPlaying() once its length has passed, the same with a sound card as
// without one. Set useUnscaledTime for sounds that must play over a paused game (a pause
// popup's buttons): they advance by Time::unscaledDeltaTime instead.
//
// Deactivating the object or disabling the source stops it; enabling it again plays the clip
// from the start when playOnAwake is set.
class AudioSource final : public Behaviour
{
public:
    ~AudioSource() override;

    // Authored.
    AssetRef<AudioClip> clip;
    float volume = 1.0f; // 0..1
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    bool useUnscaledTime = false;

    // From the start of the clip (restarting it if it plays). Logs a warning and does nothing
    // without a clip or on an inactive source.
    void Play();
    // Like Play, after `seconds` of the source's time; isPlaying() is true while it waits.
    void PlayDelayed(float seconds);
    // Plays `oneShot` once over whatever plays, scaled by volumeScale; Stop and Pause reach it too.
    void PlayOneShot(AssetRef<AudioClip> oneShot, float volumeScale = 1.0f);
    // Holds the position; UnPause continues from it. Play starts over.
    void Pause();
    void UnPause();
    // Stops the clip and every one-shot and rewinds to 0.
    void Stop();

    // The clip or a one-shot is playing or waiting to start; false while paused.
    bool isPlaying() const;
    bool isPaused() const { return mState == State::Paused; }
    // Seconds into the clip.
    float time() const { return static_cast<float>(mTime); }
    void SetTime(float seconds);

    // Audio system use: moves playback on by one frame of the source's clock.
    void Advance(float scaledDelta, float unscaledDelta);
    // Appends what this source sounds right now; `gain` is the listener's volume.
    void CollectVoices(std::vector<AudioVoice>& out, float gain, bool clockRunning) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    struct OneShot
    {
        uint64_t id;
        AssetRef<AudioClip> clip;
        float volumeScale;
        double time;
    };
    bool CanPlay(const char* what) const;

    State mState = State::Stopped;
    double mTime = 0.0;
    double mDelay = 0.0;
    uint64_t mVoiceId = 0;
    AssetRef<AudioClip> mPlayingClip; // the clip as it was when Play was called
    std::vector<OneShot> mOneShots;
    bool mRegistered = false;
};

} // namespace engine
