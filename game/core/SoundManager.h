#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/content/AssetRef.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

// The game's one sound player, for both modes: a fixed set of PlayingSound players (the
// children of poolTrans, authored in the scene) and clips at "Sounds/" + name. The first
// SoundManager to wake becomes Instance and survives scene loads; later ones destroy
// themselves. The Tumbla sound switch ("WM_SOUND") gates every sound, the Hivora drawing
// sound included.
class SoundManager final : public engine::MonoBehaviour
{
public:
    // Starts `soundName` on the first free player and returns the clip's length in seconds;
    // 0 when nothing started: sound switched off, every player busy (nothing playing is cut
    // short), or no such clip. Starts at once unless delayTime is positive.
    float Play(const std::string& soundName, bool isLoop = false, float clipVolume = 1.0f, float delayTime = -1.0f);
    // Stops every busy player playing `soundId`.
    void StopSound(const std::string& soundId);
    // Stops every busy player not playing `exceptionId` (the empty text stops all).
    void StopAllSound(const std::string& exceptionId);

    static inline engine::Ref<SoundManager> Instance;

    engine::Ref<engine::Transform> poolTrans; // authored: its children carry the players

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::AssetRef<engine::AudioClip> LoadClip(const std::string& soundName);
    void StopPlayers(const std::function<bool(const std::string&)>& matches);

    std::set<std::string> mMissingClips; // warned about once each
};
