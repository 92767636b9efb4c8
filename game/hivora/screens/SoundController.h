#pragma once

#include "game/hivora/screens/SoundInfor.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

namespace engine {
class AudioSource;
}

// The Hivora mode's audio: one looping music channel and a growing pool of effect channels,
// gated by the stored switches "sound_on" and "music_on". Every frame the music channel's
// volume is set to 1 while music is on and 0 while it is off, so a per-track volume lasts one
// frame; a silence asked for with StopBackgroundSound holds until the next music starts
// (PlayBackgroundSound, ChangeBGSound). The first controller is Instance; a second one
// destroys its own object.
class SoundController final : public engine::MonoBehaviour
{
public:
    static inline engine::Ref<SoundController> Instance;
    static inline engine::AssetRef<engine::AudioClip> CurrentBgClip;

    bool OnSound = true;
    bool OnMusic = true;
    engine::Ref<engine::AudioSource> BackgroundSound;
    std::vector<engine::Ref<engine::AudioSource>> Pools;
    std::vector<engine::Ref<engine::AudioSource>> Spawns;

    // The catalogue, set in the scene.
    SoundInfor BGHomeMusic, BGGamePlayMusic, DrawSound, LevelListMusic, ClickSelectLvButton, DragHandSound,
        TriggerHandSound, GameWinPaperSound, ClickDefaultButton, BeeSound, GameWinSound, GameLoseSound, ShowButtonSound,
        TickSound, IceBreak, DogHitenemy, BeeHit, BeeHitDog, HitCoin, RandomSkin, GetIems, GetStar, BombExplosion,
        LoseStar;

    static void PlayBackgroundSound(const SoundInfor* infor, bool loop);
    void PlayBg(engine::AssetRef<engine::AudioClip> clip, float volume, bool loop);
    static void StopBackgroundSound();
    // The settings' music switch: on lifts a silence at once (the track plays on), off silences.
    void SetMusicOn(bool on);
    static void PauseBackgroundSound();
    static void UnPauseBackgroundSound();
    static void PlaySoundEffect(const SoundInfor& infor);
    static void PlaySoundEffect(engine::AssetRef<engine::AudioClip> clip, float volume);
    void PlaySound(engine::AssetRef<engine::AudioClip> clip, float volume);
    void SoundButtonClick();
    // SoundButtonClick on Instance, when there is one: the click of every panel button.
    static void ButtonClick();
    static void StopSoundEffect();
    // Kept for callers that name one sound; it changes nothing.
    static void StopSoundEffect(const SoundInfor& infor);
    static void PauseAllSoundEffect();
    static void UnPauseAllSoundEffect();
    static void StopAll();
    void ChangeBGSound(engine::AssetRef<engine::AudioClip> clip);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

private:
    engine::Routine ChangeBGRoutine(engine::AssetRef<engine::AudioClip> clip);
    engine::AudioSource* NewChannel();
    bool mEnabledOnce = false;
    bool mMusicSilenced = false;
};
