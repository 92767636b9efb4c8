#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetRef.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

// One player of SoundManager's pool. It is busy while its object is active, and its object's
// name is the id of the sound it plays; once the sound has ended it deactivates itself.
class PlayingSound final : public engine::MonoBehaviour
{
public:
    // Names the object `soundId`, sets up the source, activates the object and starts the
    // clip, after `delayTime` seconds when that is positive, at once otherwise.
    void Init(const std::string& soundId, engine::AssetRef<engine::AudioClip> audioClip, bool isLoop, float clipVolume,
              float delayTime);
    // Stops the sound and frees the player at once.
    void StopPlaying();

protected:
    void Update() override;

public:
    engine::Ref<engine::AudioSource> audioSource; // authored
};
