/*
 * Keeps one source's playback as plain state in game time. Play, PlayDelayed and PlayOneShot
 * record a clip, a start position and a fresh voice id; Advance moves those positions on once per
 * frame and drops what has run out; CollectVoices turns the rest into voices. The AudioSystem
 * makes both of these calls for the sources that OnEnable has registered with it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Voice ids are unique across sources so the mixer can tell a restart from a continuation.
uint64_t gLastVoiceId = 0;
uint64_t NextVoiceId()
{
    return ++gLastVoiceId;
}
} // namespace

AudioSource::~AudioSource()
{
    // Looks the system up with GetSystem because AudioSystem::Current would add a missing one, and
    // asks HasCurrent first because the source may outlive the runtime.
    if (mRegistered && Runtime::HasCurrent())
        if (auto* system = Runtime::Current().GetSystem<AudioSystem>())
            system->Remove(*this);
}

void AudioSource::OnEnable()
{
    AudioSystem::Current().Add(*this);
    mRegistered = true;
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable()
{
    Stop();
    if (auto* system = Runtime::Current().GetSystem<AudioSystem>())
        system->Remove(*this);
    mRegistered = false;
}

bool AudioSource::CanPlay(const char* what) const
{
    if (!isActiveAndEnabled()) {
        Debug::LogWarningf("AudioSource on '{}': cannot {} while the source is disabled or inactive", name(), what);
        return false;
    }
    return true;
}

void AudioSource::Play()
{
    PlayDelayed(0.0f);
}

void AudioSource::PlayDelayed(float seconds)
{
    if (!CanPlay("play"))
        return;
    if (!clip) {
        Debug::LogWarningf("AudioSource on '{}': Play without a clip", name());
        return;
    }
    mPlayingClip = clip;
    mState = State::Playing;
    mTime = 0.0;
    // A negative, NaN or infinite delay counts as none.
    mDelay = std::isfinite(seconds) ? std::max(0.0, static_cast<double>(seconds)) : 0.0;
    mVoiceId = NextVoiceId();
}

void AudioSource::PlayOneShot(AssetRef<AudioClip> oneShot, float volumeScale)
{
    if (!CanPlay("play a one-shot"))
        return;
    if (!oneShot) {
        Debug::LogWarningf("AudioSource on '{}': PlayOneShot without a clip", name());
        return;
    }
    mOneShots.push_back({NextVoiceId(), std::move(oneShot), std::clamp(volumeScale, 0.0f, 1.0f), 0.0});
}

void AudioSource::Pause()
{
    // One-shots can sound while the state is Stopped, so they alone are enough to enter Paused;
    // UnPause then tells the two cases apart by mPlayingClip.
    if (mState == State::Playing || !mOneShots.empty())
        mState = State::Paused;
}

void AudioSource::UnPause()
{
    if (mState == State::Paused)
        mState = mPlayingClip ? State::Playing : State::Stopped;
}

void AudioSource::Stop()
{
    mState = State::Stopped;
    mTime = 0.0;
    mDelay = 0.0;
    mPlayingClip.reset();
    mOneShots.clear();
}

bool AudioSource::isPlaying() const
{
    if (mState == State::Paused)
        return false;
    return mState == State::Playing || !mOneShots.empty();
}

void AudioSource::SetTime(float seconds)
{
    const AssetRef<AudioClip>& c = mPlayingClip ? mPlayingClip : clip;
    if (!c || !std::isfinite(seconds))
        return;
    mTime = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(c->length()));
}

void AudioSource::Advance(float scaledDelta, float unscaledDelta)
{
    if (mState == State::Paused)
        return;
    double dt = useUnscaledTime ? unscaledDelta : scaledDelta;
    // Written as a negation so that a NaN delta is refused too.
    if (!(dt > 0.0))
        return;

    for (OneShot& shot : mOneShots)
        shot.time += dt;
    std::erase_if(mOneShots, [](const OneShot& s) { return s.time >= s.clip->length(); });

    if (mState != State::Playing)
        return;
    // The part of the frame left after the wait goes to the clip: with 0.01 s of delay left and a
    // frame of 0.03 s, the clip starts 0.02 s in.
    if (mDelay > 0.0) {
        const double waited = std::min(mDelay, dt);
        mDelay -= waited;
        dt -= waited;
    }
    mTime += dt;
    const double length = mPlayingClip->length();
    if (mTime < length)
        return;
    // Keeps the overshoot so a loop stays in step: 5.5 s into a 2 s clip becomes 1.5 s. A clip of
    // zero length ends instead, as fmod by zero gives NaN.
    if (loop && length > 0.0) {
        mTime = std::fmod(mTime, length);
    } else {
        mState = State::Stopped;
        mTime = 0.0;
        mPlayingClip.reset();
    }
}

void AudioSource::CollectVoices(std::vector<AudioVoice>& out, float gain, bool clockRunning) const
{
    const float level = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * gain;
    const bool advancing = mState != State::Paused && (clockRunning || useUnscaledTime);
    // A paused clip is still handed over, marked as not advancing, so the output holds its place;
    // a delayed one stays out until its wait is over.
    if (mState != State::Stopped && mPlayingClip && mDelay <= 0.0)
        out.push_back({mVoiceId, mPlayingClip, mTime, level, loop, advancing});
    for (const OneShot& shot : mOneShots)
        out.push_back({shot.id, shot.clip, shot.time, level * shot.volumeScale, false, advancing});
}

} // namespace engine
