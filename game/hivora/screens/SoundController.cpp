/*
 * Plays one music track and overlapping effects through the controller that Awake put in Instance;
 * the static calls do nothing without one. Music has its own source, whose volume Update drives
 * from OnMusic and mMusicSilenced, so muting leaves the track running. Effects use channels that
 * move between two lists: Spawns holds those started, Pools those free to be used again. PlaySound
 * collects finished ones when the pool is empty and adds a source only when none is found.
 */
#include "game/hivora/screens/SoundController.h"

#include "game/hivora/flow/Data.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;

void SoundController::Awake()
{
    if (!Instance)
        Instance = this;
    else
        Destroy(&gameObject());
    // This source is in neither Spawns nor Pools, so stopping or reusing effect channels never
    // touches the music.
    BackgroundSound = &gameObject().AddComponent<AudioSource>();
    if (!PlayerPrefs::HasKey(Hivora::Data::IS_MUSIC_ON))
        PlayerPrefs::SetInt(Hivora::Data::IS_MUSIC_ON, 1);
    if (!PlayerPrefs::HasKey(Hivora::Data::IS_SOUND_ON))
        PlayerPrefs::SetInt(Hivora::Data::IS_SOUND_ON, 1);
}

void SoundController::OnEnable()
{
    // The store is read on the first enabling only; later ones keep whatever the fields have been
    // set to since.
    if (mEnabledOnce)
        return;
    mEnabledOnce = true;
    OnSound = PlayerPrefs::GetInt(Hivora::Data::IS_SOUND_ON, 1) == 1;
    OnMusic = PlayerPrefs::GetInt(Hivora::Data::IS_MUSIC_ON, 1) == 1;
}

void SoundController::OnDestroy()
{
    // A duplicate being destroyed must not clear the Instance that belongs to the first
    // controller.
    if (Instance.Get() == this)
        Instance = nullptr;
}

void SoundController::Update()
{
    if (BackgroundSound)
        BackgroundSound->volume = OnMusic && !mMusicSilenced ? 1.0f : 0.0f;
}

void SoundController::PlayBackgroundSound(const SoundInfor* infor, bool /*loop*/)
{
    SoundController* self = Instance.Get();
    if (!infor || !self)
        return;
    // Stored before PlayBg, which plays CurrentBgClip and not the clip it is passed.
    CurrentBgClip = infor->Clip;
    self->mMusicSilenced = false;
    // Music always loops, whatever the caller asks.
    self->PlayBg(infor->Clip, self->OnMusic ? infor->Volume : 0.0f, true);
}

void SoundController::PlayBg(AssetRef<AudioClip> /*clip*/, float volume, bool loop)
{
    if (!BackgroundSound)
        return;
    BackgroundSound->Stop();
    BackgroundSound->clip = CurrentBgClip;
    BackgroundSound->volume = OnMusic ? volume : 0.0f;
    BackgroundSound->loop = loop;
    if (CurrentBgClip)
        BackgroundSound->Play();
}

void SoundController::StopBackgroundSound()
{
    SoundController* self = Instance.Get();
    if (!self)
        return;
    // The track is muted, not stopped. It can be heard again once PlayBackgroundSound,
    // SetMusicOn(true) or ChangeBGRoutine clears the flag.
    self->mMusicSilenced = true;
    if (self->BackgroundSound)
        self->BackgroundSound->volume = 0.0f;
}

void SoundController::SetMusicOn(bool on)
{
    OnMusic = on;
    // Switching music on also lifts an earlier StopBackgroundSound, since Update looks at both
    // flags.
    mMusicSilenced = !on;
    if (!on && BackgroundSound)
        BackgroundSound->volume = 0.0f;
}

void SoundController::PauseBackgroundSound()
{
    if (SoundController* self = Instance.Get(); self && self->BackgroundSound)
        self->BackgroundSound->Pause();
}

void SoundController::UnPauseBackgroundSound()
{
    if (SoundController* self = Instance.Get(); self && self->BackgroundSound)
        self->BackgroundSound->UnPause();
}

void SoundController::PlaySoundEffect(const SoundInfor& infor)
{
    SoundController* self = Instance.Get();
    if (!self || !infor.Clip)
        return;
    self->PlaySound(infor.Clip, self->OnSound ? infor.Volume : 0.0f);
}

void SoundController::PlaySoundEffect(AssetRef<AudioClip> clip, float volume)
{
    if (SoundController* self = Instance.Get())
        self->PlaySound(std::move(clip), volume);
}

AudioSource* SoundController::NewChannel()
{
    return &gameObject().AddComponent<AudioSource>();
}

void SoundController::PlaySound(AssetRef<AudioClip> clip, float volume)
{
    // Each pass takes a pooled channel, or else collects finished ones and tries again, or else
    // adds one. With two channels in Spawns of which one has ended, the ended one moves to Pools
    // and the next pass plays on it.
    while (true) {
        if (!OnSound || !clip)
            return;
        if (!Pools.empty()) {
            AudioSource* channel = Pools.front().Get();
            Pools.erase(Pools.begin());
            // A channel destroyed since it was pooled is dropped and the next one tried.
            if (!channel)
                continue;
            channel->clip = clip;
            channel->volume = volume;
            channel->Play();
            Spawns.emplace_back(channel);
            return;
        }
        bool reclaimed = false;
        for (size_t i = 0; i < Spawns.size();) {
            AudioSource* channel = Spawns[i].Get();
            if (!channel || !channel->isPlaying()) {
                if (channel)
                    Pools.push_back(Spawns[i]);
                // Erasing shifts the next entry into place i, so i advances only when the entry
                // stays.
                Spawns.erase(Spawns.begin() + static_cast<std::ptrdiff_t>(i));
                // Only a live channel counts; after removing nothing but dead entries Pools is
                // still empty, and another pass would gain nothing.
                reclaimed = reclaimed || channel;
            } else {
                ++i;
            }
        }
        if (reclaimed)
            continue;
        AudioSource* channel = NewChannel();
        channel->clip = clip;
        channel->volume = volume;
        channel->Play();
        Spawns.emplace_back(channel);
        return;
    }
}

void SoundController::SoundButtonClick()
{
    PlaySoundEffect(ClickDefaultButton.Clip, ClickDefaultButton.Volume);
}

void SoundController::ButtonClick()
{
    if (SoundController* self = Instance.Get())
        self->SoundButtonClick();
}

void SoundController::StopSoundEffect()
{
    SoundController* self = Instance.Get();
    if (!self)
        return;
    while (!self->Spawns.empty()) {
        if (AudioSource* channel = self->Spawns.front().Get()) {
            channel->Stop();
            // Copied to Pools before the erase below, which removes the entry front() refers to.
            self->Pools.push_back(self->Spawns.front());
        }
        self->Spawns.erase(self->Spawns.begin());
    }
}

void SoundController::StopSoundEffect(const SoundInfor& /*infor*/) {}

void SoundController::PauseAllSoundEffect()
{
    if (SoundController* self = Instance.Get())
        for (auto& channel : self->Spawns)
            if (channel)
                channel->Pause();
}

void SoundController::UnPauseAllSoundEffect()
{
    if (SoundController* self = Instance.Get())
        for (auto& channel : self->Spawns)
            if (channel)
                channel->UnPause();
}

void SoundController::StopAll()
{
    StopBackgroundSound();
    StopSoundEffect();
}

void SoundController::ChangeBGSound(AssetRef<AudioClip> clip)
{
    StartCoroutine(ChangeBGRoutine(std::move(clip)));
}

Routine SoundController::ChangeBGRoutine(AssetRef<AudioClip> clip)
{
    for (int step = 9; step >= 0; --step) {
        if (BackgroundSound)
            BackgroundSound->volume = static_cast<float>(step) * 0.1f;
        co_await WaitForSeconds{0.05f};
    }
    // The new clip has to be in place before PlayBg runs, or the old track would start again.
    CurrentBgClip = clip;
    mMusicSilenced = false;
    PlayBg(clip, 0.0f, true);
    for (int step = 1; step <= 10; ++step) {
        if (BackgroundSound)
            BackgroundSound->volume = static_cast<float>(step) * 0.1f;
        co_await WaitForSeconds{0.05f};
    }
    if (BackgroundSound)
        BackgroundSound->volume = 1.0f;
}
