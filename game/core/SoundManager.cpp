/*
 * Plays and stops sounds on a fixed pool of players. Play checks the sound switch, finds an idle
 * player, loads the clip and passes both on to PlayingSound::Init. Stopping goes through
 * StopPlayers, which compares the names Init gave the active players. The players free themselves,
 * so no list of running sounds is kept here.
 */
#include "game/core/SoundManager.h"

#include "game/core/PlayingSound.h"
#include "game/core/TumblaData.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/services/Log.h"

#include <functional>
#include <vector>

void SoundManager::Awake()
{
    if (Instance && Instance.Get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    if (!poolTrans)
        engine::Debug::LogWarningf("SoundManager on '{}': no poolTrans; every Play will return 0", gameObject().name);
}

void SoundManager::OnDestroy()
{
    // A duplicate that destroyed itself in Awake also ends up here, and must not clear the live
    // Instance.
    if (Instance.Get() == this)
        Instance = nullptr;
}

engine::AssetRef<engine::AudioClip> SoundManager::LoadClip(const std::string& soundName)
{
    std::string error;
    auto clip = engine::Resources::TryLoad<engine::AudioClip>("Sounds/" + soundName, error);
    // The insert succeeds only the first time for a name, so a sound requested again and again
    // warns once.
    if (!clip && mMissingClips.insert(soundName).second)
        engine::Debug::LogWarningf("SoundManager: no sound 'Sounds/{}' ({})", soundName, error);
    return clip;
}

float SoundManager::Play(const std::string& soundName, bool isLoop, float clipVolume, float delayTime)
{
    // Any stored value other than 1 counts as off.
    if (Tumbla::Data::GetSoundStatus() != 1 || !poolTrans)
        return 0.0f;
    PlayingSound* player = nullptr;
    for (engine::Transform* child : poolTrans->children()) {
        if (child->gameObject().activeSelf())
            continue;
        // A child without a PlayingSound leaves `player` null and the search goes on.
        if ((player = child->gameObject().GetComponent<PlayingSound>()))
            break;
    }
    if (!player)
        return 0.0f;
    engine::AssetRef<engine::AudioClip> clip = LoadClip(soundName);
    if (!clip)
        return 0.0f;
    // The length is read first because the next line moves the clip away.
    const float length = clip->length();
    player->Init(soundName, std::move(clip), isLoop, clipVolume, delayTime);
    return length;
}

void SoundManager::StopPlayers(const std::function<bool(const std::string&)>& matches)
{
    if (!poolTrans)
        return;
    // The loop walks its own copy of the list, so it does not depend on the pool staying unchanged
    // while players are stopped.
    const std::vector<engine::Transform*> players = poolTrans->children();
    for (engine::Transform* child : players) {
        engine::GameObject& go = child->gameObject();
        auto* player = go.GetComponent<PlayingSound>();
        if (player && go.activeSelf() && matches(go.name))
            player->StopPlaying();
    }
}

void SoundManager::StopSound(const std::string& soundId)
{
    StopPlayers([&soundId](const std::string& name) { return name == soundId; });
}

void SoundManager::StopAllSound(const std::string& exceptionId)
{
    StopPlayers([&exceptionId](const std::string& name) { return name != exceptionId; });
}
