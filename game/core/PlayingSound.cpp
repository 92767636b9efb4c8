/*
 * Runs one pooled sound from start to end, with the object's active flag as the busy mark. Init
 * fills the source, activates the object and starts the clip; Update or StopPlaying deactivates
 * it, and SoundManager::Play may then pick it again.
 */
#include "game/core/PlayingSound.h"

#include "engine/core/GameObject.h"
#include "engine/services/Log.h"

void PlayingSound::Init(const std::string& soundId, engine::AssetRef<engine::AudioClip> audioClip, bool isLoop,
                        float clipVolume, float delayTime)
{
    // StopSound and StopAllSound compare this name, so it must be the exact sound id.
    gameObject().name = soundId;
    if (!audioSource) {
        engine::Debug::LogWarningf("PlayingSound '{}': no audioSource; the sound is dropped", soundId);
        return;
    }
    audioSource->clip = std::move(audioClip);
    audioSource->loop = isLoop;
    audioSource->volume = clipVolume;
    // The game's sounds ignore the time scale: a button's click must sound over a paused game.
    audioSource->useUnscaledTime = true;
    // From here on SoundManager::Play passes this player over.
    gameObject().SetActive(true);
    if (delayTime > 0.0f)
        audioSource->PlayDelayed(delayTime);
    else
        audioSource->Play();
}

void PlayingSound::StopPlaying()
{
    if (audioSource)
        audioSource->Stop();
    gameObject().SetActive(false);
}

void PlayingSound::Update()
{
    if (audioSource && audioSource->clip && !audioSource->isPlaying())
        gameObject().SetActive(false);
}
